#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

namespace mlyn {

// One byte a position. While a class is solved, a byte below Resolved counts the position's
// successors not yet known to be won for the opponent (at most 48: twelve moves times four
// takes); a resolved position holds Resolved + 2 * turns + (1 for a win). What stays below
// Resolved at the end is a draw.
using Code = std::uint8_t;
inline constexpr Code Resolved = 64;
// The longest win in turns that a byte can hold.
inline constexpr int LongestWin = (255 - Resolved) / 2;

inline constexpr Code codeOf(bool win, int turns)
{
    return static_cast<Code>(Resolved + 2 * turns + (win ? 1 : 0));
}
inline constexpr bool isWin(Code c) { return (c & 1) != 0; }
inline constexpr int turnsOf(Code c) { return (c - Resolved) >> 1; }

// A class's bytes. Left uninitialised, since the first round writes every one: the pages then
// come in as it goes, between looks at the stop flag, not all before the first.
struct Codes {
    std::unique_ptr<Code[]> data;
    std::uint32_t size = 0;

    Code& operator[](std::uint32_t i) { return data[i]; }
    Code operator[](std::uint32_t i) const { return data[i]; }
};

// The first index in [i, end) whose position is won or lost in the turns that `win` tells, or
// `end`. Eight bytes at a time, since most of a round's scan finds nothing.
inline std::uint32_t nextWithTurns(const Codes& values, std::uint32_t i, std::uint32_t end,
                                   Code win)
{
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    constexpr std::uint64_t Highs = 0x8080808080808080u;
    const std::uint64_t wanted = Ones * (win & ~1u);
    for (; i + 8 <= end; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, values.data.get() + i, 8);
        const std::uint64_t x = (word & ~Ones) ^ wanted;
        // Nonzero exactly when a byte of x is zero, that is, matches.
        if (((x - Ones) & ~x & Highs) != 0)
            break;
    }
    for (; i < end; ++i) {
        if ((values[i] | 1) == win)
            return i;
    }
    return end;
}

// A successor of the unresolved position at `index` has turned out lost (or won) for its side
// to move in `turns` turns. Sets `found` when that resolves the position.
inline void resolvePredecessor(Codes& values, bool& found, std::uint32_t index, bool lostThere,
                               int turns)
{
    Code& v = values[index];
    if (v >= Resolved)
        return;
    if (lostThere) {
        v = codeOf(true, turns + 1);
        found = true;
    } else if (--v == 0) {
        v = codeOf(false, turns + 1);
        found = true;
    }
}

} // namespace mlyn
