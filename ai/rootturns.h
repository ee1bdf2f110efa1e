#pragma once

#include "movegenerator.h"
#include "scores.h"

#include <vector>

namespace mlyn {

struct RootTurn {
    Turn turn = 0;
    Position child;
    int score = -Infinity; // for the side to act, once searched
};

// The turns open to the side to act in the game, with the positions they lead to: none when the
// game is won or its counters describe no reachable state.
struct RootTurns {
    GamePosition start;
    std::vector<RootTurn> turns;
};

// `withoutMill` is the match's count of turns without a mill (Match::turnsWithoutMill), which the
// game alone does not know; the positions carry it on.
RootTurns rootTurns(const MoveGenerator& generator, const Game& game, int withoutMill = 0);

// The points to click for a turn, in order.
std::vector<int> clicksOf(Turn t, bool placing);

} // namespace mlyn
