#pragma once

#include "session.h"

#include <functional>
#include <optional>

namespace mlyn {

// The colour and level every new game against the computer begins with, as the command line and
// then the Computer menu chose them; a game taken up or opened keeps its own. Lives on the
// window's thread.
class GameChoices {
public:
    explicit GameChoices(Session first) : m_chosen(first) {}

    // The session of the new game that starts now.
    Session forNewGame();
    void chooseLevel(Level level) { m_chosen.level = level; }
    // The computer plays `colour` from the next new game on, which newGame starts at once unless
    // the game in play has the computer play that colour already. Should it fail to start (its
    // board file, say), which newGame reports itself, the choice is not taken: the game in play
    // goes on as it was.
    void chooseColour(int colour, const Session& inPlay, const std::function<void()>& newGame);

private:
    Session m_chosen;
    std::optional<Session> m_wanted; // asked for by a new colour, until its game starts
};

} // namespace mlyn
