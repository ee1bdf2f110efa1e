#pragma once

#include "bits.h"
#include "game.h"
#include "symmetries.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace mlyn {

// The most stones a side of the classes that can be indexed: all of the moving phase.
inline constexpr int MaxEndgameStones = 9;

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
    // Lists the sets of k points, 0 < k <= MaxEndgameStones, if not listed yet: those of nine
    // take a while. Not while another thread reads that list.
    void prepare(int k);
    // Every set of k points, by rank, once prepared.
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

private:
    std::array<std::array<std::uint32_t, MaxEndgameStones + 1>, PointCount + 1> m_binom{};
    std::array<std::vector<PointSet>, MaxEndgameStones + 1> m_subsets;
};

// The blue sets of one size, one of each set of images under the symmetries: a table keeps the
// positions of those alone. Of a blue set that some symmetries keep, the table keeps the red
// sets that are the first, by rank, of their images under those.
class BlueOrbits {
public:
    BlueOrbits(const PositionIndex& index, const Symmetries& symmetries, int stones);

    std::uint32_t size() const { return static_cast<std::uint32_t>(m_first.size()); }
    PointSet first(std::uint32_t orbit) const { return m_first[orbit]; }
    // Of a blue set of this size by its rank: its orbit, and a symmetry taking it to the orbit's
    // first set.
    std::uint32_t orbitOf(std::uint32_t rank) const { return m_orbit[rank]; }
    int toFirst(std::uint32_t rank) const { return m_toFirst[rank]; }
    // The symmetries that keep the orbit's first set, the identity first.
    std::span<const std::uint8_t> keeping(std::uint32_t orbit) const
    {
        return {m_keeping.data() + m_keepingAt[orbit], m_keeping.data() + m_keepingAt[orbit + 1]};
    }

private:
    std::vector<PointSet> m_first;
    std::vector<std::uint32_t> m_orbit;
    std::vector<std::uint8_t> m_toFirst;
    std::vector<std::uint32_t> m_keepingAt;
    std::vector<std::uint8_t> m_keeping;
};

// The positions of one class (blue and red stones of given numbers) as a table keeps them: an
// entry for each blue orbit, red set beside its first blue set and side to move, in that order.
struct ClassIndex {
    const PositionIndex* index = nullptr;
    const Symmetries* symmetries = nullptr;
    const BlueOrbits* orbits = nullptr;
    int red = 0;               // stones
    std::uint32_t redSets = 0; // beside one blue set
    std::uint32_t entries() const { return 2 * redSets * orbits->size(); }

    // The red set that the table keeps among the images of `red` under the symmetries that keep
    // the orbit's first blue set.
    PointSet firstRed(std::uint32_t orbit, PointSet red) const
    {
        const auto keep = orbits->keeping(orbit);
        if (keep.size() == 1)
            return red;
        const PointSet blue = orbits->first(orbit);
        PointSet best = red;
        std::uint32_t bestRank = index->rankRedBeside(red, blue);
        for (std::size_t k = 1; k < keep.size(); ++k) {
            const PointSet image = symmetries->apply(keep[k], red);
            if (const std::uint32_t r = index->rankRedBeside(image, blue); r < bestRank) {
                bestRank = r;
                best = image;
            }
        }
        return best;
    }
    // How many distinct positions are images of the kept one: the symmetries, divided by those
    // that keep its red set too.
    int images(std::uint32_t orbit, PointSet red) const
    {
        int keepingBoth = 0;
        for (std::uint8_t g : orbits->keeping(orbit))
            keepingBoth += symmetries->apply(g, red) == red;
        return symmetries->size() / keepingBoth;
    }
    // The entry of any position of the class; side is Blue or Red.
    std::uint32_t entryOf(PointSet blue, PointSet red, int side) const
    {
        const std::uint32_t rank = index->rank(blue);
        const std::uint32_t orbit = orbits->orbitOf(rank);
        const PointSet kept = firstRed(orbit, symmetries->apply(orbits->toFirst(rank), red));
        return (orbit * redSets + index->rankRedBeside(kept, orbits->first(orbit))) << 1 |
               (side == Red ? 1u : 0u);
    }
};

} // namespace mlyn
