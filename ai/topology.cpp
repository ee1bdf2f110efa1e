/*
 * Builds the bit sets in two passes: the first fills each point's own entries from the board, and
 * the second derives clickable and inbound from them.
 */
#include "topology.h"

#include "game.h"

namespace mlyn {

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
        }
        t.hitAtCentre[p - 1] = Game::pointAt(board, a.X, a.Y);
    }
    for (int i = 0; i < PointCount; ++i) {
        // If points 4 and 5 share a cell and 5 wins it, hitAtCentre[3] is 5, so of the two only
        // point 5 is set.
        if (t.hitAtCentre[i] == i + 1)
            t.clickable |= bitOf(i + 1);
        for (PointSet n = t.neighbours[i]; n != 0; n &= n - 1)
            t.inbound[firstIndex(n)] |= bitOf(i + 1);
    }
    return t;
}

bool sameShape(const Topology& a, const Topology& b)
{
    // clickable and inbound follow from the fields compared here, so they need no test.
    return a.neighbours == b.neighbours && a.row == b.row && a.column == b.column &&
           a.hitAtCentre == b.hitAtCentre;
}

} // namespace mlyn
