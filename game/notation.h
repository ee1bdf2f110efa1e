#pragma once

#include "board.h"
#include "turnchange.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mlyn {

// The names of a board's points as the Mill federations write them: files a, b, c ... from left
// to right by the points' x, ranks 1, 2, 3 ... from bottom to top by their y, so that the
// shipped board's top left point is a7 and its bottom right g1. A board whose points fit no such
// grid (more than 26 files or 9 ranks, or two points of one name) names its points by their
// numbers, 1 to 24.
class PointNames {
public:
    explicit PointNames(const Board& board);

    // Whether the points have the federations' names rather than their numbers.
    bool onGrid() const { return m_onGrid; }
    // The name of point 1..24.
    const std::string& name(int point) const { return m_names[std::size_t(point)]; }
    // The point of that name, 0 for none.
    int point(std::string_view name) const;

    // A complete turn: the point placed on ("d2") or the move ("f4-f2"), then "x" and the point
    // taken when it closed a mill ("d2xa7", "f4-f2xg7").
    std::string turn(const TurnChange& change) const;
    // The turn a text names, the inverse of turn(); none when the text is no turn on this board.
    std::optional<TurnChange> readTurn(std::string_view text) const;
    // A game's turns, a number before each pair, blue's first: "1. d2 d6 2. b4xd6".
    std::string game(const std::vector<TurnChange>& turns) const;
    // The same, a turn at a time, each with its number before it where it has one: "1. d2",
    // "d6", "2. b4xd6"; a line of a game's text breaks between them.
    std::vector<std::string> numberedTurns(const std::vector<TurnChange>& turns) const;

private:
    std::array<std::string, PointCount + 1> m_names;
    bool m_onGrid = false;
};

} // namespace mlyn
