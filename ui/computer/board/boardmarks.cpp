/*
 * Turns the turns to be shown into shapes on points, and works out which turn a list of clicks
 * would make.
 */
#include "boardmarks.h"

#include "nullview.h"

namespace mlyn {

std::vector<Mark> BoardMarks::marks(const Board& board) const
{
    std::vector<Mark> marks;
    const auto add = [&](int point, MarkShape shape) {
        // A part of the turn outside 1 to PointCount has no point to mark: a `taken` of 0 adds
        // nothing.
        if (point >= 1 && point <= PointCount)
            marks.push_back({board[point], shape});
    };
    if (computerTurn) {
        add(computerTurn->to, MarkShape::Arrived);
        add(computerTurn->from, MarkShape::Left);
        add(computerTurn->taken, MarkShape::Taken);
    }
    if (hint) {
        add(hint->from, MarkShape::HintStone);
        add(hint->to, MarkShape::HintPoint);
        add(hint->taken, MarkShape::HintStone);
    }
    return marks;
}

TurnChange turnOfClicks(const Game& game, const std::vector<int>& points, int person)
{
    NullView nowhere;
    // The clicks change only this copy, and comparing it with the untouched game gives the turn.
    Game after(game, nowhere);
    for (int point : points) {
        if (point >= 1 && point <= PointCount)
            after.clickPoint(point);
    }
    return changeOf(game.A, after.A, person);
}

} // namespace mlyn
