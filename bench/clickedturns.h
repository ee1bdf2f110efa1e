#pragma once

#include "game.h"
#include "view.h"

#include <vector>

namespace bench {

// A complete turn and the game it leaves.
struct ClickedTurn {
    std::vector<int> clicks; // points clicked at their centres, in order
    mlyn::Game after;
};

// Every complete turn of the side to act, found without the engine: each sequence of up to three
// clicks at the points' centres, tried on copies of the game, that hands the game to the other
// side or ends it. Sequences that lead to the same position count once, with the first sequence
// found. Empty when the game is won or the side cannot complete a turn. The games in the answer
// show on `view`. Far slower than the engine's legalTurns, but the tournament's random and greedy
// players need nothing of the engine they play against.
std::vector<ClickedTurn> turnsByClicking(const mlyn::Game& game, mlyn::View& view);

} // namespace bench
