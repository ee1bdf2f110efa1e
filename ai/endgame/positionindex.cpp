#include "positionindex.h"

#include "game.h"

namespace mlyn {

Beside besideOf(PointSet blue)
{
    Beside b;
    std::uint8_t n = 0;
    for (std::uint8_t p = 0; p < PointCount; ++p) {
        if (!(blue >> p & 1)) {
            b.number[p] = n;
            b.point[n++] = p;
        }
    }
    return b;
}

PositionIndex::PositionIndex()
{
    for (int n = 0; n <= PointCount; ++n) {
        m_binom[n][0] = 1;
        for (int k = 1; k <= MaxEndgameStones; ++k)
            m_binom[n][k] = n == 0 ? 0 : m_binom[n - 1][k - 1] + m_binom[n - 1][k];
    }
    // Colex order: the first C(m, k) sets are exactly those within the lowest m points, which
    // lets the red sets beside a blue one use the same list.
    for (int k = 1; k <= MaxEndgameStones; ++k) {
        auto& list = m_subsets[k];
        list.resize(m_binom[PointCount][k]);
        for (PointSet s = (PointSet{1} << k) - 1; s <= AllPoints;) {
            list[rank(s)] = s;
            const PointSet low = lowest(s);
            const PointSet ripple = s + low;
            s = ripple | (((s ^ ripple) >> 2) / low);
        }
    }
}

std::uint32_t PositionIndex::indexOf(std::uint32_t redSets, PointSet blue, PointSet red,
                                     int side) const
{
    const std::uint32_t at = rank(blue) * redSets + rankRedBeside(red, blue);
    return at << 1 | (side == Red ? 1u : 0u);
}

} // namespace mlyn
