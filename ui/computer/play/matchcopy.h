#pragma once

#include "match.h"
#include "nullview.h"

namespace mlyn {

// A copy of a match, with a game of its own that reaches no screen: a worker thread's own, so
// that it never touches the window's game or view while the window goes on, or a trial's.
struct MatchCopy {
    explicit MatchCopy(const Match& original) : game(original.game(), view), match(game)
    {
        match.install(original.state());
    }
    MatchCopy(const MatchCopy&) = delete;
    MatchCopy& operator=(const MatchCopy&) = delete;

    // In this order: the game reports to the view, the match plays on the game.
    NullView view;
    Game game;
    Match match;
};

} // namespace mlyn
