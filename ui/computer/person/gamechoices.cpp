/*
 * Holds a new colour as a pending session, which becomes the lasting choice only once forNewGame
 * takes it.
 */
#include "gamechoices.h"

#include <utility>

namespace mlyn {

Session GameChoices::forNewGame()
{
    if (m_wanted)
        m_chosen = *std::exchange(m_wanted, std::nullopt);
    return m_chosen;
}

void GameChoices::chooseColour(int colour, const Session& inPlay,
                               const std::function<void()>& newGame)
{
    Session chosen = m_chosen;
    chosen.computer = colour;
    if (colour == inPlay.computer) {
        m_chosen = chosen;
        return;
    }
    m_wanted = chosen;
    newGame();
    // Still set only if newGame returned without calling forNewGame; the old choice then stands.
    m_wanted.reset();
}

} // namespace mlyn
