#pragma once

#include "game.h"
#include "topology.h"

#include <array>
#include <bit>
#include <cstdint>

namespace mlyn {

// One complete turn packed in 15 bits: the point a stone leaves (0 when placing), the point it
// comes to (0 for a lone removal still owed from a turn begun by clicks) and the opponent's stone
// taken (0 for none). Points are 1 to 24.
using Turn = std::uint16_t;

inline constexpr Turn makeTurn(int from, int to, int take)
{
    return static_cast<Turn>(from | to << 5 | take << 10);
}
inline constexpr int turnFrom(Turn t) { return t & 31; }
inline constexpr int turnTo(Turn t) { return t >> 5 & 31; }
inline constexpr int turnTake(Turn t) { return t >> 10 & 31; }

// Each of s stones has at most four ways to go, and a mill each time at most o stones to take:
// 4 s o turns, the most when s = o = 12 on a board filled by hand. Play keeps far below.
inline constexpr int MaxTurns = 4 * (PointCount / 2) * (PointCount / 2);

// The game between turns, for the computer opponent: index 0 is blue, 1 red.
struct Position {
    std::array<PointSet, 2> stones{};
    // HRAC1 and HRAC2: stones in hand and on the board.
    std::array<std::int8_t, 2> count{};
    // Stones placed so far while placing (POLOZENE 0 to 17); Placements once they move.
    std::int8_t placed = 0;
    std::int8_t side = 0;
    std::uint64_t key = 0;

    bool placing() const { return placed < Placements; }
    PointSet occupied() const { return stones[0] | stones[1]; }
};

// The loaded board's shape as the turns need it, with the keys that hash positions on it.
struct Rules {
    Topology topology;
    // Points a click can reach: the point that wins its cell's hit test.
    PointSet clickable = 0;
    // Points that list the point as a neighbour.
    std::array<PointSet, PointCount> inbound{};
    // Every distinct set of points sharing a line id, when it is large enough to hold a mill.
    std::array<PointSet, 2 * PointCount> lines{};
    int lineCount = 0;

    std::array<std::array<std::uint64_t, PointCount>, 2> stoneKey{};
    std::array<std::uint64_t, Placements + 1> placedKey{};
    std::uint64_t sideKey = 0;

    explicit Rules(const Board& board);

    // The stones of `own` that stand in a mill.
    PointSet millStones(PointSet own) const
    {
        PointSet result = 0;
        for (int i = 0; i < lineCount; ++i) {
            if (std::popcount(own & lines[i]) == 3)
                result |= own & lines[i];
        }
        return result;
    }
    // The stones of `own` with no empty neighbour; empty means empty, clickable or not.
    PointSet blockedStones(PointSet own, PointSet occupied) const
    {
        PointSet result = 0;
        for (PointSet rest = own; rest != 0; rest &= rest - 1) {
            const int i = std::countr_zero(rest);
            if ((topology.neighbours[i] & ~occupied) == 0)
                result |= PointSet{1} << i;
        }
        return result;
    }
    // The opponent stones that a mill of the side to move may take.
    PointSet takeable(PointSet opponent) const
    {
        const PointSet inMill = millStones(opponent);
        return (inMill == opponent ? opponent : opponent & ~inMill) & clickable;
    }

    // The winner the game announces for this state (Blue, Red or Empty), with its quirk: when
    // both players are blocked, blue wins.
    int winner(const Position& p) const;

    std::uint64_t hash(const Position& p) const;

    // Every complete turn of the side to move, in no particular order; returns their number.
    // A turn that closes a mill but finds nothing to take is not complete and not listed; one
    // whose mill already wins stops before the take, as the game announces the winner at once.
    int generate(const Position& p, Turn* out) const;
    // The position after a turn from `generate`.
    Position play(const Position& p, Turn t) const;
};

// The position of a game between turns, from the side to act's view of the counters. `pending`
// tells that the side to move owes a removal (and then only removals are turns); `valid` is false
// when the counters describe no state that play can reach (and then there is nothing to do).
struct GamePosition {
    Position position;
    bool pending = false;
    bool valid = false;
};
GamePosition positionOf(const Rules& rules, const Game& game);

// The removals owed after a mill that clicks have closed but not yet used; returns their number.
int generatePendingTakes(const Rules& rules, const Position& p, Turn* out);
// The position after such a removal: the side to move then is the one the counters give.
Position playPendingTake(const Rules& rules, const Position& p, Turn t);

} // namespace mlyn
