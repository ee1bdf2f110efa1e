#include "topology.h"

namespace mlyn {

namespace {

constexpr int CellSize = 80;

int cell(std::int32_t v) { return v / CellSize + 1; }

} // namespace

Topology topologyOf(const Board& board)
{
    Topology t;
    for (int p = 1; p <= PointCount; ++p) {
        const POLICKO& a = board[p];
        for (std::int32_t n : a.KAM) {
            if (n >= 1 && n <= PointCount)
                t.neighbours[p - 1] |= bitOf(n);
        }
        for (int q = 1; q <= PointCount; ++q) {
            if (board[q].RIADOK == a.RIADOK)
                t.row[p - 1] |= bitOf(q);
            if (board[q].STLPEC == a.STLPEC)
                t.column[p - 1] |= bitOf(q);
            // The same scan as the game's hit test, so the last point of a shared cell wins.
            if (cell(board[q].X) == cell(a.X) && cell(board[q].Y) == cell(a.Y))
                t.hitAtCentre[p - 1] = q;
        }
    }
    return t;
}

} // namespace mlyn
