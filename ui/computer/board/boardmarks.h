#pragma once

#include "boardpicture.h"
#include "game.h"
#include "turnchange.h"

#include <optional>
#include <vector>

namespace mlyn {

// What the game against the computer marks on the board: the computer's last turn, and the turn a
// hint found for the person; either may be none.
struct BoardMarks {
    std::optional<TurnChange> computerTurn;
    std::optional<TurnChange> hint;

    // The shapes that show them, on the points of `board`.
    std::vector<Mark> marks(const Board& board) const;
};

// The turn that clicks at the points make for the person, played out on a copy of the game.
TurnChange turnOfClicks(const Game& game, const std::vector<int>& points, int person);

} // namespace mlyn
