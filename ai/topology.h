#pragma once

#include "bits.h"
#include "board.h"

#include <array>

namespace mlyn {

// The shape of a loaded board as bit sets, for the computer opponent: who neighbours whom,
// which points share a mill line and which a click can reach. Index i - 1 belongs to point i.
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
    // Points a click can reach: the point that wins its cell's hit test.
    PointSet clickable = 0;
    // The points that list this one as a neighbour: where a stone that came here came from.
    std::array<PointSet, PointCount> inbound{};

    // True when the stone on `point`, one of `own`, stands in a mill: exactly three of `own` on
    // one of its lines, as the game judges it.
    bool inMill(PointSet own, int point) const
    {
        return bitCount(own & row[point - 1]) == 3 || bitCount(own & column[point - 1]) == 3;
    }
    // The stones of `own` that stand in a mill.
    PointSet millStones(PointSet own) const
    {
        PointSet result = 0;
        for (PointSet rest = own; rest != 0; rest &= rest - 1) {
            if (inMill(own, firstIndex(rest) + 1))
                result |= lowest(rest);
        }
        return result;
    }
    // The stones of `own` that a mill of the opponent may take: one in a mill only when all of
    // them stand in mills, and only where a click can reach it.
    PointSet takeable(PointSet own) const
    {
        const PointSet inMill = millStones(own);
        return (inMill == own ? own : own & ~inMill) & clickable;
    }
    // The points that the stones of `own` may move to, occupied or not.
    PointSet reach(PointSet own) const
    {
        PointSet result = 0;
        for (; own != 0; own &= own - 1)
            result |= neighbours[firstIndex(own)];
        return result;
    }
    // The stones of `own` that have an empty neighbour to move to.
    PointSet movable(PointSet own, PointSet occupied) const
    {
        PointSet result = 0;
        for (PointSet rest = own; rest != 0; rest &= rest - 1) {
            if (neighbours[firstIndex(rest)] & ~occupied)
                result |= lowest(rest);
        }
        return result;
    }
    // The stones of `own` with no empty neighbour; empty means empty, clickable or not.
    PointSet blockedStones(PointSet own, PointSet occupied) const
    {
        return own & ~movable(own, occupied);
    }
};

Topology topologyOf(const Board& board);

// The boards have the same shape for the computer opponent: the same positions and turns.
bool sameShape(const Topology& a, const Topology& b);

} // namespace mlyn
