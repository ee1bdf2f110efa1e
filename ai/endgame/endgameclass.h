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

    Code code(std::uint32_t i) const { return file ? file.code(i) : values[i]; }
};

// The classes, in the order they depend on each other: a take in four against three lands in
// three against three, one in four against four in four against three or three against four.
inline constexpr std::array<std::array<int, 2>, 6> ClassStones{
    {{3, 3}, {4, 3}, {3, 4}, {4, 4}, {5, 3}, {3, 5}}};

// The class of these stones, or -1.
inline constexpr int classOf(int blueStones, int redStones)
{
    for (std::size_t c = 0; c < ClassStones.size(); ++c) {
        if (ClassStones[c][0] == blueStones && ClassStones[c][1] == redStones)
            return static_cast<int>(c);
    }
    return -1;
}

} // namespace mlyn
