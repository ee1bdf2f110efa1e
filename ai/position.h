#pragma once

#include "bits.h"
#include "game.h"

#include <array>
#include <cstdint>

namespace mlyn {

// The game between turns, for the computer opponent: index 0 is blue, 1 red.
struct Position {
    std::array<PointSet, 2> stones{};
    // HRAC1 and HRAC2: stones in hand and on the board.
    std::array<std::int8_t, 2> count{};
    // Stones placed so far while placing (POLOZENE 0 to 17); Placements once they move.
    std::int8_t placed = 0;
    std::int8_t side = 0;
    // The complete turns since the last take, placements counted (Match::turnsWithoutMill): at
    // TurnsWithoutMill the game is drawn. Not part of `key`, which a return to the same stones
    // must match whatever the count.
    std::int8_t withoutMill = 0;
    // The position's hash by PositionKeys, kept up to date turn by turn.
    std::uint64_t key = 0;

    bool placing() const { return placed < Placements; }
    PointSet occupied() const { return stones[0] | stones[1]; }
};

// The winner the game announces when a side has lost, by having fewer than three stones or all
// of them blocked: Blue, Red or Empty. When both have, blue wins, as the game announces blue's
// win after red's and the later one stands.
inline int announcedWinner(bool blueLost, bool redLost)
{
    return redLost ? Blue : blueLost ? Red : Empty;
}

// The random keys whose exclusive or hashes a position (Zobrist hashing). Fixed, so that the same
// position hashes alike in every engine and every run, on every board.
struct PositionKeys {
    std::array<std::array<std::uint64_t, PointCount>, 2> stone{};
    std::array<std::uint64_t, Placements + 1> placed{};
    std::uint64_t side = 0;
    std::array<std::uint64_t, TurnsWithoutMill + 1> withoutMill{};

    PositionKeys();
    std::uint64_t hash(const Position& p) const;
    // The key of p in the transposition table: its stones and its count together, as a win that
    // the draw without a mill cuts short is no win at another count.
    std::uint64_t tableKey(const Position& p) const { return p.key ^ withoutMill[p.withoutMill]; }
};

} // namespace mlyn
