#pragma once

#include "board.h"

#include <bit>
#include <cstdint>

namespace mlyn {

// A set of points as bits: bit i - 1 stands for point i.
using PointSet = std::uint32_t;

inline constexpr PointSet AllPoints = (PointSet{1} << PointCount) - 1;

inline constexpr PointSet bitOf(int point) { return PointSet{1} << (point - 1); }

// The number of points in a set. std::popcount becomes a library call on the baseline x86-64
// that the packages target, so the bits are added up in the register instead.
inline constexpr int bitCount(PointSet s)
{
    s = s - ((s >> 1) & 0x55555555u);
    s = (s & 0x33333333u) + ((s >> 2) & 0x33333333u);
    return static_cast<int>((((s + (s >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}

// The set of the lowest point in `s` alone, and that point's index (point - 1).
inline constexpr PointSet lowest(PointSet s) { return s & (~s + 1); }
inline constexpr int firstIndex(PointSet s) { return std::countr_zero(s); }

} // namespace mlyn
