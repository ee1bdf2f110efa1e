#pragma once

#include "game.h"
#include "position.h"
#include "topology.h"
#include "turn.h"

namespace mlyn {

// The position of a game between turns, from the side to act's view of the counters. `pending`
// tells that the side to move owes a removal (and then only removals are turns); `valid` is false
// when the counters describe no state that play can reach (and then there is nothing to do).
struct GamePosition {
    Position position;
    bool pending = false;
    bool valid = false;
};

// The turns of positions on one loaded board: which exist and where they lead. Proven against
// clicks on copies of the game (perft and the agreement tests).
class MoveGenerator {
public:
    explicit MoveGenerator(const Board& board);

    const Topology& topology() const { return m_topology; }
    std::uint64_t hash(const Position& p) const { return m_keys.hash(p); }
    std::uint64_t tableKey(const Position& p) const { return m_keys.tableKey(p); }

    // The winner the game announces for this state: Blue, Red or Empty, blue when both sides
    // are blocked (announcedWinner).
    int winner(const Position& p) const;

    // Every complete turn of the side to move, in no particular order; returns their number.
    // A turn that closes a mill but finds nothing to take is not complete and not listed; one
    // whose mill already wins stops before the take, as the game announces the winner at once.
    int generate(const Position& p, Turn* out) const;
    // The position after a turn from `generate`.
    Position play(const Position& p, Turn t) const;

    // The removals owed after a mill that clicks have closed but not yet used; returns their
    // number.
    int generatePendingTakes(const Position& p, Turn* out) const;
    // The position after such a removal: the side to move then is the one the counters give.
    Position playPendingTake(const Position& p, Turn t) const;

    GamePosition positionOf(const Game& game) const;

private:
    Topology m_topology;
    PositionKeys m_keys;
};

} // namespace mlyn
