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

RootTurns rootTurns(const MoveGenerator& generator, const Game& game);

// The points to click for a turn, in order.
std::vector<int> clicksOf(Turn t, bool placing);

} // namespace mlyn
