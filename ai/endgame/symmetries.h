#pragma once

#include "topology.h"

#include <array>
#include <cstdint>
#include <vector>

namespace mlyn {

// The permutations of the points that the rules cannot tell from the board itself: each keeps
// who neighbours whom, the lines a mill needs and what a click can reach, so that a position and
// its image are worth the same. The standard board has sixteen; an odd board may have only the
// identity. A table keeps one position of each set of images.
class Symmetries {
public:
    // At most this many are used, and a board with more (say a board of isolated points) uses
    // the identity alone: the search for them stays short, and the counts of a position's images
    // stay small.
    static constexpr int Most = 64;

    explicit Symmetries(const Topology& topology);

    int size() const { return static_cast<int>(m_maps.size()); }
    // The image of a set under symmetry g; symmetry 0 is the identity.
    PointSet apply(int g, PointSet s) const
    {
        const auto& bytes = m_bytes[g];
        return bytes[0][s & 0xff] | bytes[1][s >> 8 & 0xff] | bytes[2][s >> 16 & 0xff];
    }
    // Where symmetry g takes each point index.
    const std::array<std::uint8_t, PointCount>& map(int g) const { return m_maps[g]; }
    // The symmetry that undoes g.
    int inverse(int g) const { return m_inverse[g]; }

private:
    std::vector<std::array<std::uint8_t, PointCount>> m_maps;
    std::vector<std::uint8_t> m_inverse;
    std::vector<std::array<std::array<PointSet, 256>, 3>> m_bytes;
};

} // namespace mlyn
