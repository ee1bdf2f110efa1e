#pragma once

#include "position.h"

#include <array>
#include <cstdint>

namespace mlyn {

// The positions of this game since its last take, as far as one engine saw them: the ones it was
// asked about and the ones its answers made. The search scores a return to one as a draw, for
// going round in circles gains nothing (the game itself has no such rule).
class PastPositions {
public:
    // A new question: a placement, a removal or a different number of stones breaks the chain.
    void ask(const Position& p, bool pending)
    {
        const int stones = p.count[0] + p.count[1];
        if (p.placing() || pending || stones != m_stones)
            m_count = 0;
        m_stones = stones;
    }
    void remember(std::uint64_t key)
    {
        if (m_count < static_cast<int>(m_keys.size()))
            m_keys[m_count++] = key;
    }
    bool contains(std::uint64_t key) const
    {
        for (int i = 0; i < m_count; ++i) {
            if (m_keys[i] == key)
                return true;
        }
        return false;
    }

private:
    std::array<std::uint64_t, 256> m_keys{};
    int m_count = 0;
    int m_stones = -1;
};

} // namespace mlyn
