#pragma once

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

namespace mlyn {

// Two bytes a position. While a class is solved, a value below Resolved counts the position's
// successors not yet known to be won for the opponent, each as many times as it has images under
// the board's symmetries: on the standard board at most its 32 lines between neighbours, times
// nine takes, times 16 images, well below Resolved; a board whose counts would reach it leaves
// the class unsolved. A resolved position holds Resolved + 2 * turns + (1 for a win), which
// holds wins of 24575 turns where the longest of the classes up to eleven stones is 99. What
// stays below Resolved at the end is a draw, kept as Drawn.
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

// Passes values back to the positions of the class in hand, and marks those it resolves in a bit
// set of the class's entries: the next round passes back exactly those. One to a thread.
//
// Threads share a round's passes back, their updates racing for the same positions; compare and
// exchange makes each update whole, and the values come out bit for bit those of one thread,
// whatever the order. Within a round every value written is of the same turns, turns + 1: a
// win, when some successor turned out lost for the opponent, or a loss, when the count of the
// successors not yet won for the opponent reaches zero. The two never meet at one position: a
// successor lost for the opponent is never counted off, so a count that reaches zero had none,
// in this round or any. So a position ends the round a win if any update made it one, else a
// loss if its count reached zero, else its count less the sum of what was counted off: the same
// in any order. Nor does a round read what it writes, as it passes back the positions of
// `turns` and writes those of turns + 1 (and counts, which are never resolved values).
struct Resolver {
    Code* values = nullptr;
    std::uint64_t* marks = nullptr;
    bool shared = false; // with other threads
    bool found = false;  // some position was resolved

    // A successor of the unresolved position at `index` has turned out lost (or won) for its side
    // to move in `turns` turns; it stands for `images` of the position's successors.
    void resolve(std::uint32_t index, bool lostThere, int turns, int images)
    {
        Code now;
        if (!shared) {
            Code& v = values[index];
            if (v >= Resolved)
                return;
            now = lostThere ? codeOf(true, turns + 1) : static_cast<Code>(v - images);
            if (now == 0)
                now = codeOf(false, turns + 1);
            v = now;
            if (now < Resolved)
                return;
            marks[index >> 6] |= std::uint64_t{1} << (index & 63);
        } else {
            std::atomic_ref<Code> v(values[index]);
            Code old = v.load(std::memory_order_relaxed);
            do {
                if (old >= Resolved)
                    return;
                now = lostThere ? codeOf(true, turns + 1) : static_cast<Code>(old - images);
                if (now == 0)
                    now = codeOf(false, turns + 1);
            } while (!v.compare_exchange_weak(old, now, std::memory_order_relaxed));
            if (now < Resolved)
                return;
            std::atomic_ref<std::uint64_t>(marks[index >> 6])
                .fetch_or(std::uint64_t{1} << (index & 63), std::memory_order_relaxed);
        }
        found = true;
    }
};

// Calls f(i) for each i in [begin, end) whose bit is set in `marks`, in increasing order.
template <typename F>
void forEachMarked(const std::uint64_t* marks, std::uint32_t begin, std::uint32_t end, F f)
{
    for (std::uint32_t w = begin >> 6; w << 6 < end; ++w) {
        std::uint64_t bits = marks[w];
        if (w << 6 < begin)
            bits &= ~std::uint64_t{0} << (begin & 63);
        if ((w + 1) << 6 > end)
            bits &= ~(~std::uint64_t{0} << (end & 63));
        for (; bits != 0; bits &= bits - 1)
            f((w << 6) + static_cast<std::uint32_t>(std::countr_zero(bits)));
    }
}

} // namespace mlyn
