#pragma once

#include "codes.h"
#include "positionindex.h"
#include "tablefile.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace mlyn {

// A class of positions by the stones of each side, published by `ready` once solved, so that a
// probe from another thread sees all of it or nothing.
struct EndgameClass {
    int blue = 0;
    int red = 0;
    ClassIndex index;
    // In memory while the class is solved here, until it is kept in its file; freed once the
    // file is mapped in its place.
    Codes values;
    // The class's file, mapped read-only, once read or kept there.
    MappedTable file;
    // Some position or turn of the class, or of a class below it, left both players blocked at
    // once, which the game judges for blue: only then do the colours matter.
    bool tieSeen = false;
    // Read from the class with the colours swapped, which is solved in its place.
    bool mirrored = false;
    // Wins too long for a code: the class stays unsolved.
    bool beyondReach = false;
    std::atomic<bool> ready{false};

    // The code of entry i. A class above reads this one through these alone, whatever holds the
    // codes: its file mapped, or the codes solved here.
    Code code(std::uint32_t i) const { return file ? file.code(i) : values[i]; }
    std::uint32_t entries() const { return index.entries(); }
};

// The classes, in the order they depend on each other: a take in four against three lands in
// three against three, one in four against four in four against three or three against four.
// By the stones on the board, and of as many the even ones first, then each class before its
// mirror, the colours swapped, which may be read from it: every class of the moving phase with
// three stones a side at least.
inline constexpr auto ClassStones = [] {
    constexpr int Most = MaxEndgameStones;
    std::array<std::array<int, 2>, (Most - 2) * (Most - 2)> list{};
    std::size_t n = 0;
    for (int stones = 6; stones <= 2 * Most; ++stones) {
        for (int apart = stones % 2; apart <= stones - 6; apart += 2) {
            const int more = (stones + apart) / 2;
            const int fewer = (stones - apart) / 2;
            if (more > Most)
                continue;
            list[n++] = {more, fewer};
            if (apart > 0)
                list[n++] = {fewer, more};
        }
    }
    return list;
}();

namespace detail {
inline constexpr auto ClassAt = [] {
    std::array<std::array<int, MaxEndgameStones + 1>, MaxEndgameStones + 1> at{};
    for (auto& row : at)
        row.fill(-1);
    for (std::size_t c = 0; c < ClassStones.size(); ++c)
        at[ClassStones[c][0]][ClassStones[c][1]] = static_cast<int>(c);
    return at;
}();
} // namespace detail

// The class of these stones, or -1.
inline constexpr int classOf(int blueStones, int redStones)
{
    if (blueStones < 0 || redStones < 0 || blueStones > MaxEndgameStones ||
        redStones > MaxEndgameStones)
        return -1;
    return detail::ClassAt[blueStones][redStones];
}

} // namespace mlyn
