#pragma once

#include "board.h"

#include <array>
#include <bit>
#include <cstdint>

namespace mlyn {

// A set of points as bits: bit i - 1 stands for point i.
using PointSet = std::uint32_t;

inline constexpr PointSet bitOf(int point) { return PointSet{1} << (point - 1); }

// The shape of a loaded board as bit sets, for the computer opponent: who neighbours whom and
// which points share a mill line. Index i - 1 belongs to point i.
struct Topology {
    // The points listed in KAM; a board file may make this relation one-way.
    std::array<PointSet, PointCount> neighbours{};
    // The points that share the horizontal (RIADOK) or the vertical (STLPEC) line id, the point
    // itself included.
    std::array<PointSet, PointCount> row{};
    std::array<PointSet, PointCount> column{};
    // The point that a click at this point's centre hits, or 0 when the cell of the centre holds
    // none (another point may share the cell, and the last one in the table wins it).
    std::array<int, PointCount> hitAtCentre{};

    // True when the stone on `point`, one of `own`, stands in a mill: exactly three of `own` on
    // one of its lines, as the game judges it.
    bool inMill(PointSet own, int point) const
    {
        return std::popcount(own & row[point - 1]) == 3 ||
               std::popcount(own & column[point - 1]) == 3;
    }
    // The stones of `own` that have an empty neighbour to move to.
    PointSet movable(PointSet own, PointSet occupied) const
    {
        PointSet result = 0;
        for (PointSet rest = own; rest != 0; rest &= rest - 1) {
            const int i = std::countr_zero(rest);
            if (neighbours[i] & ~occupied)
                result |= PointSet{1} << i;
        }
        return result;
    }
};

Topology topologyOf(const Board& board);

} // namespace mlyn
