#pragma once

#include "board.h"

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

// The most turns one position can have, the size of a list of them. Each of s stones has at
// most four ways to go, and a mill each time at most o stones to take: 4 s o turns, the most
// when s = o = 12 on a board filled by hand. Play keeps far below.
inline constexpr int MaxTurns = 4 * (PointCount / 2) * (PointCount / 2);

} // namespace mlyn
