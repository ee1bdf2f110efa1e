#pragma once

#include "codes.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace mlyn {

// A class of positions by the stones of each side, published by `ready` once solved, so that a
// probe from another thread sees all of it or nothing.
struct EndgameClass {
    int blue = 0;
    int red = 0;
    std::uint32_t redSets = 0; // the red sets that fit beside one blue set
    Codes values;
    // Some position or turn of the class left both players blocked at once, which the game
    // judges for blue: only then do the colours matter.
    bool tieSeen = false;
    // Three against four read from four against three with the colours swapped.
    bool mirrored = false;
    // Wins too long for a byte: the class stays unsolved.
    bool beyondReach = false;
    std::atomic<bool> ready{false};
};

// The classes, in the order they depend on each other: a take in four against three lands in
// three against three.
inline constexpr std::array<std::array<int, 2>, 3> ClassStones{{{3, 3}, {4, 3}, {3, 4}}};
inline constexpr std::size_t ThreeThree = 0;
inline constexpr std::size_t FourThree = 1;
inline constexpr std::size_t ThreeFour = 2;

} // namespace mlyn
