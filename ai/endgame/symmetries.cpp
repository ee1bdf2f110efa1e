#include "symmetries.h"

namespace mlyn {

namespace {

using Map = std::array<std::uint8_t, PointCount>;

// The image of a set under a map of the points.
PointSet image(const Map& m, PointSet s)
{
    PointSet r = 0;
    for (; s != 0; s &= s - 1)
        r |= PointSet{1} << m[firstIndex(s)];
    return r;
}

// Finds the maps point by point, checking each new point against those already placed: enough
// for the neighbours and the clicks; the lines, which a map must carry as pairs, once whole.
class Search {
public:
    explicit Search(const Topology& t) : m_t(t) {}

    // False when there were more than `most`, or the search ran too long to say.
    bool run(int most, std::vector<Map>& found)
    {
        m_most = most;
        m_found = &found;
        m_used = 0;
        m_steps = 0;
        return place(0) && m_steps <= StepBudget;
    }

private:
    static constexpr long StepBudget = 2'000'000;

    bool place(int p)
    {
        if (++m_steps > StepBudget)
            return false;
        if (p == PointCount) {
            if (!keepsLines())
                return true;
            if (static_cast<int>(m_found->size()) == m_most)
                return false;
            m_found->push_back(m_map);
            return true;
        }
        const bool clickable = (m_t.clickable >> p & 1) != 0;
        for (int q = 0; q < PointCount; ++q) {
            if ((m_used >> q & 1) || ((m_t.clickable >> q & 1) != 0) != clickable)
                continue;
            if (!fits(p, q))
                continue;
            m_map[p] = static_cast<std::uint8_t>(q);
            m_used |= PointSet{1} << q;
            const bool more = place(p + 1);
            m_used &= ~(PointSet{1} << q);
            if (!more)
                return false;
        }
        return true;
    }

    // Point p going to q agrees with the points before p: neighbours both ways, and whether they
    // share a line of either kind.
    bool fits(int p, int q) const
    {
        for (int a = 0; a <= p; ++a) {
            const int b = a == p ? q : m_map[a];
            if (((m_t.neighbours[p] >> a & 1) != 0) != ((m_t.neighbours[q] >> b & 1) != 0) ||
                ((m_t.neighbours[a] >> p & 1) != 0) != ((m_t.neighbours[b] >> q & 1) != 0))
                return false;
            const bool lined = (m_t.row[p] >> a & 1) || (m_t.column[p] >> a & 1);
            const bool linedThen = (m_t.row[q] >> b & 1) || (m_t.column[q] >> b & 1);
            if (lined != linedThen)
                return false;
        }
        return true;
    }

    // Every point's two lines go to the two lines of its image, in either order.
    bool keepsLines() const
    {
        for (int p = 0; p < PointCount; ++p) {
            const PointSet row = image(m_map, m_t.row[p]);
            const PointSet column = image(m_map, m_t.column[p]);
            const int q = m_map[p];
            if (!((row == m_t.row[q] && column == m_t.column[q]) ||
                  (row == m_t.column[q] && column == m_t.row[q])))
                return false;
        }
        return true;
    }

    const Topology& m_t;
    int m_most = 0;
    std::vector<Map>* m_found = nullptr;
    Map m_map{};
    PointSet m_used = 0;
    long m_steps = 0;
};

} // namespace

Symmetries::Symmetries(const Topology& topology)
{
    std::vector<Map> found;
    if (!Search(topology).run(Most, found) || found.empty()) {
        found.clear();
        Map identity{};
        for (int p = 0; p < PointCount; ++p)
            identity[p] = static_cast<std::uint8_t>(p);
        found.push_back(identity);
    }
    // Each point tries itself first, so the identity, always a symmetry, is found first.
    m_maps = std::move(found);
    m_inverse.resize(m_maps.size());
    for (std::size_t g = 0; g < m_maps.size(); ++g) {
        for (std::size_t h = 0; h < m_maps.size(); ++h) {
            bool undoes = true;
            for (int p = 0; p < PointCount && undoes; ++p)
                undoes = m_maps[h][m_maps[g][p]] == p;
            if (undoes)
                m_inverse[g] = static_cast<std::uint8_t>(h);
        }
    }
    m_bytes.resize(m_maps.size());
    for (std::size_t g = 0; g < m_maps.size(); ++g) {
        for (int part = 0; part < 3; ++part) {
            for (int v = 0; v < 256; ++v)
                m_bytes[g][part][v] = image(m_maps[g], static_cast<PointSet>(v) << (8 * part));
        }
    }
}

} // namespace mlyn
