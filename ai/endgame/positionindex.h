#pragma once

#include "bits.h"

#include <array>
#include <cstdint>
#include <vector>

namespace mlyn {

// The most stones a side of the classes that can be indexed.
inline constexpr int MaxEndgameStones = 4;

// The points outside one blue set, numbered from 0 up: the red sets of a class are ranked
// among those.
struct Beside {
    std::array<std::uint8_t, PointCount> number{}; // of each point outside the blue set
    std::array<std::uint8_t, PointCount> point{};  // of each number
};

Beside besideOf(PointSet blue);

// Positions of a class ranked compactly: by the blue set, then the red set among the points
// beside it, then the side to move. Sets of k points are ranked in colex order.
class PositionIndex {
public:
    PositionIndex();

    std::uint32_t binomial(int n, int k) const { return m_binom[n][k]; }
    // Every set of k points, by rank.
    const std::vector<PointSet>& sets(int k) const { return m_subsets[k]; }

    std::uint32_t rank(PointSet s) const
    {
        std::uint32_t r = 0;
        for (int i = 1; s != 0; s &= s - 1, ++i)
            r += m_binom[firstIndex(s)][i];
        return r;
    }
    // The rank of `red` among the points beside a blue set.
    std::uint32_t rankRed(PointSet red, const Beside& b) const
    {
        std::uint32_t r = 0;
        for (int i = 1; red != 0; red &= red - 1, ++i)
            r += m_binom[b.number[firstIndex(red)]][i];
        return r;
    }
    // The rank of `red` among the sets beside `blue`, without a table of the points beside.
    std::uint32_t rankRedBeside(PointSet red, PointSet blue) const
    {
        std::uint32_t r = 0;
        for (int i = 1; red != 0; red &= red - 1, ++i)
            r += m_binom[firstIndex(red) - bitCount(blue & (lowest(red) - 1))][i];
        return r;
    }
    // The red set whose numbers beside a blue set are `numbers`.
    static PointSet redAt(PointSet numbers, const Beside& b)
    {
        PointSet r = 0;
        for (; numbers != 0; numbers &= numbers - 1)
            r |= PointSet{1} << b.point[firstIndex(numbers)];
        return r;
    }
    // The index of a position in a class whose blue sets each leave room for `redSets` red ones;
    // side is Blue or Red.
    std::uint32_t indexOf(std::uint32_t redSets, PointSet blue, PointSet red, int side) const;

private:
    std::array<std::array<std::uint32_t, MaxEndgameStones + 1>, PointCount + 1> m_binom{};
    std::array<std::vector<PointSet>, MaxEndgameStones + 1> m_subsets;
};

} // namespace mlyn
