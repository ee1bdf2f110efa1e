#pragma once

#include "board.h"

namespace mlyn {

// The keyboard's way about the board.

enum class Direction { Left, Right, Up, Down };

// The point an arrow key moves the cursor to from point 1..24: the neighbour along a line that
// runs exactly that way, else the nearest point that way, else from itself at the board's edge.
int pointInDirection(const Board& board, int from, Direction d);

} // namespace mlyn
