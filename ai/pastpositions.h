#pragma once

#include "movegenerator.h"
#include "position.h"

#include <array>
#include <cstdint>
#include <span>

namespace mlyn {

// The positions of the game that the root of one search can come back to: the ones the game's
// history holds since its last placement or take, and the root itself. Made afresh for every
// request from what the caller tells, so that a position that was only hinted or a line that was
// taken back never counts; the search and its helpers read it, and no one changes it while they
// run.
class PastPositions {
public:
    // The game gives the root and its board. Of `history` only the states at the start of a turn
    // in the moving phase, on the game's board and with the root's numbers of stones count: no
    // other can come back, so a state of another phase or another game is ignored. Should more
    // come than fit, the latest are kept.
    PastPositions(const MoveGenerator& generator, const Game& game,
                  std::span<const GameState> history);

    bool contains(std::uint64_t key) const { return times(key) > 0; }
    // How often the position came in the game, the root's own time included; 0 for never.
    int times(std::uint64_t key) const
    {
        for (int i = 0; i < m_count; ++i) {
            if (m_keys[i] == key)
                return m_times[i];
        }
        return 0;
    }

private:
    void add(std::uint64_t key);

    // A game draws after 100 turns without a mill, so its history since a take holds fewer.
    std::array<std::uint64_t, 256> m_keys{};
    std::array<std::uint8_t, 256> m_times{};
    int m_count = 0;
};

} // namespace mlyn
