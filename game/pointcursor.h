#pragma once

#include "board.h"
#include "notation.h"

#include <optional>
#include <string>

namespace mlyn {

// The keyboard's way about the board: the arrow keys and the points' names typed.

enum class Direction { Left, Right, Up, Down };

// The point an arrow key moves the cursor to from point 1..24: the neighbour along a line that
// runs exactly that way, else the nearest point that way, else from itself at the board's edge.
int pointInDirection(const Board& board, int from, Direction d);

// Reads a point's name as a person types it, a character at a time: "d2" on a board with the
// federations' names, any case of letter, or "12" on a board named by numbers.
class TypedName {
public:
    explicit TypedName(const PointNames& names) : m_names(names) {}

    // Takes the next letter or digit. Returns the point the characters typed so far name, none
    // while they name no point yet. A character that continues no name begins a new one.
    std::optional<int> type(char c);
    // Drops what was typed, as Escape does.
    void forget() { m_typed.clear(); }

private:
    PointNames m_names;
    std::string m_typed;
};

} // namespace mlyn
