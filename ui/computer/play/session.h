#pragma once

#include "engine.h"
#include "game.h"
#include "match.h"

#include <optional>

namespace mlyn {

// What a game against the computer is beside its turns: the colour the computer plays, its level,
// and whether the game's end still counts in the record of games. The game in play has one, which
// changes only whole, so that no part of a game's outlives it into the next. The kept file is the
// kept game's alone (see KeptGame).
struct Session {
    int computer = Red;
    Level level = Level::Normal;
    // The end counts no more: it was counted, the game was over when it was opened (it ended
    // where it was played), or the computer gave up in it and left both sides to the person. A
    // kept game says so in its Counted tag.
    bool counted = false;

    int person() const { return computer == Red ? Blue : Red; }
    friend bool operator==(const Session&, const Session&) = default;
};

// The session of a game taken up or opened from its record's tags: the computer plays `colour`
// when given, else the colour of the Computer tag, else `inPlay`'s; the level likewise. The
// Counted tag leaves the tags, since no record but the kept one carries it.
Session sessionOf(Tags& tags, bool over, std::optional<int> colour, std::optional<Level> level,
                  const Session& inPlay);

} // namespace mlyn
