#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

namespace mlyn {

// Two bytes a position. While a class is solved, a value below Resolved counts the position's
// successors not yet known to be won for the opponent, each as many times as it has images under
// the board's symmetries (at most twenty moves times five takes, times Symmetries::Most); a
// resolved position holds Resolved + 2 * turns + (1 for a win). What stays below Resolved at the
// end is a draw, kept as Drawn.
using Code = std::uint16_t;
inline constexpr Code Resolved = 0x4000;
inline constexpr Code Drawn = 0;
// The longest win in turns that a code can hold.
inline constexpr int LongestWin = (0xffff - Resolved) / 2;

inline constexpr Code codeOf(bool win, int turns)
{
    return static_cast<Code>(Resolved + 2 * turns + (win ? 1 : 0));
}
inline constexpr bool isWin(Code c) { return (c & 1) != 0; }
inline constexpr int turnsOf(Code c) { return (c - Resolved) >> 1; }

// A class's codes. Left uninitialised, since the first round writes every one: the pages then
// come in as it goes, between looks at the stop flag, not all before the first.
struct Codes {
    std::unique_ptr<Code[]> data;
    std::uint32_t size = 0;

    Code& operator[](std::uint32_t i) { return data[i]; }
    Code operator[](std::uint32_t i) const { return data[i]; }
};

// The first index in [i, end) whose position is won or lost in the turns that `win` tells, or
// `end`. Four codes at a time, since most of a round's scan finds nothing.
inline std::uint32_t nextWithTurns(const Codes& values, std::uint32_t i, std::uint32_t end,
                                   Code win)
{
    constexpr std::uint64_t Ones = 0x0001000100010001u;
    constexpr std::uint64_t Highs = 0x8000800080008000u;
    const std::uint64_t wanted = Ones * (win & ~1u);
    for (; i + 4 <= end; i += 4) {
        std::uint64_t word = 0;
        std::memcpy(&word, values.data.get() + i, 8);
        const std::uint64_t x = (word & ~Ones) ^ wanted;
        // Nonzero exactly when a lane of x is zero, that is, matches.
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
// to move in `turns` turns; it stands for `images` of the position's successors. Sets `found`
// when that resolves the position.
inline void resolvePredecessor(Codes& values, bool& found, std::uint32_t index, bool lostThere,
                               int turns, int images)
{
    Code& v = values[index];
    if (v >= Resolved)
        return;
    if (lostThere) {
        v = codeOf(true, turns + 1);
        found = true;
    } else if ((v = static_cast<Code>(v - images)) == 0) {
        v = codeOf(false, turns + 1);
        found = true;
    }
}

} // namespace mlyn
