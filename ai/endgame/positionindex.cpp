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
}

void PositionIndex::prepare(int k)
{
    auto& list = m_subsets[k];
    if (!list.empty())
        return;
    // Colex order: the first C(m, k) sets are exactly those within the lowest m points, which
    // lets the red sets beside a blue one use the same list.
    list.resize(m_binom[PointCount][k]);
    for (PointSet s = (PointSet{1} << k) - 1; s <= AllPoints;) {
        list[rank(s)] = s;
        const PointSet low = lowest(s);
        const PointSet ripple = s + low;
        s = ripple | (((s ^ ripple) >> 2) / low);
    }
}

BlueOrbits::BlueOrbits(const PositionIndex& index, const Symmetries& symmetries, int stones)
{
    constexpr std::uint32_t None = ~std::uint32_t{0};
    const auto& sets = index.sets(stones);
    m_orbit.assign(sets.size(), None);
    m_toFirst.assign(sets.size(), 0);
    m_keepingAt.push_back(0);
    // By rank, so that the first set met of an orbit is its first by rank as well.
    for (std::uint32_t r = 0; r < sets.size(); ++r) {
        if (m_orbit[r] != None)
            continue;
        const auto orbit = static_cast<std::uint32_t>(m_first.size());
        m_first.push_back(sets[r]);
        for (int g = 0; g < symmetries.size(); ++g) {
            const PointSet image = symmetries.apply(g, sets[r]);
            if (image == sets[r])
                m_keeping.push_back(static_cast<std::uint8_t>(g));
            const std::uint32_t at = index.rank(image);
            if (m_orbit[at] == None) {
                m_orbit[at] = orbit;
                m_toFirst[at] = static_cast<std::uint8_t>(symmetries.inverse(g));
            }
        }
        m_keepingAt.push_back(static_cast<std::uint32_t>(m_keeping.size()));
    }
}

} // namespace mlyn
