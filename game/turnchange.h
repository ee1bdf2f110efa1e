#pragma once

#include "game.h"

#include <vector>

namespace mlyn {

// What one complete turn changed on the board: 0 where it changed nothing.
struct TurnChange {
    int player = Empty; // who made the turn, Blue or Red
    int from = 0;       // the point its stone left; 0 when it placed
    int to = 0;         // the point a stone arrived on
    int taken = 0;      // the point of the other side's stone it took

    friend bool operator==(const TurnChange&, const TurnChange&) = default;
};

// What the player's complete turn did, from the board before and after it.
TurnChange changeOf(const Board& before, const Board& after, int player);

// The points a person clicks to make the turn, in order: the stone moved, the point it goes to,
// the stone taken; each where the turn has one.
std::vector<int> clicksOf(const TurnChange& turn);

} // namespace mlyn
