#pragma once

#include "game.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QtTest>
#include <vector>

namespace testing {

// A game as data. Boards are written as the eight horizontal lines of the board, top to bottom,
// one character a point: '.' empty, 'b' blue, 'r' red, and in pictures 'B' and 'R' for selected
// stones. Clicks are point numbers (a click at the point's centre), "@x,y" for a pixel of the
// board surface, or "new" for New game.
struct Script {
    const char* start;   // the position to start from; empty: a new game
    int turn;            // POLOZENE at the start
    int blueInPlay;      // HRAC1 and HRAC2 at the start
    int redInPlay;
    const char* clicks;
    const char* picture; // the board as drawn after the last click
    int endTurn;
    int endBlueInPlay;
    int endRedInPlay;
    const char* said;    // every message of the last click, in order
    const char* ends;    // every end message of the whole script, in order
};

// Eighteen placements without a mill; red's ninth stone leaves blue to move first.
#define EIGHTEEN "1 2 3 4 7 5 8 9 10 11 12 13 14 15 19 21 20 24 "

// With fromNewGameOnly, only the scripts that start with a new game.
inline void addScriptRows(bool fromNewGameOnly = false)
{
    QTest::addColumn<Script>("script");
    const auto row = [=](const char* name, Script script) {
        if (!fromNewGameOnly || *script.start == '\0')
            QTest::newRow(name) << script;
    };

    // Placing
    row("placing alternates and empties the reserves from the top",
        {"", 0, 9, 9, "1 2 3", "brb ... ... ... ... ... ... ...", 3, 9, 9, "red place", ""});
    row("an occupied point takes no stone",
        {"", 0, 9, 9, "1 1", "b.. ... ... ... ... ... ... ...", 1, 9, 9, "", ""});
    row("a cell without a point takes no stone",
        {"", 0, 9, 9, "1 @280,280 @100,20 @0,479", "b.. ... ... ... ... ... ... ...", 1, 9, 9, "",
         ""});
    row("any place inside a cell hits its point",
        {"", 0, 9, 9, "@0,79 @319,0 @559,480", "br. ... ... ... ... ... ... ..b", 3, 9, 9,
         "red place", ""});
    row("the click that closes a mill removes nothing",
        {"", 0, 9, 9, "1 10 2 11 3", "bbb ... ... rr. ... ... ... ...", 5, 9, 9,
         "red place, blue mill", ""});
    row("while a removal is pending, clicks place nothing and repeat the mill",
        {"", 0, 9, 9, "1 10 2 11 3 3 7 @280,280", "bbb ... ... rr. ... ... ... ...", 5, 9, 9,
         "blue mill", ""});
    row("a removal during placing prompts the victim to place",
        {"", 0, 9, 9, "1 10 2 11 3 7 10", "bbb ... ... .r. ... ... ... ...", 5, 9, 8,
         "blue mill, red place", ""});
    row("a stone in a mill is safe while another stands outside",
        {"", 0, 9, 9, "1 10 2 11 3 10 4 22 5 23 6 1", "bbb rrr ... .r. ... ... ... bb.", 10, 9, 8,
         "red mill", ""});
    row("the stone outside the mill goes",
        {"", 0, 9, 9, "1 10 2 11 3 10 4 22 5 23 6 1 22", "bbb rrr ... .r. ... ... ... .b.", 10, 8,
         8, "red mill, blue place", ""});
    row("when all stand in mills any may go",
        {"bbb rr. ... ... ... ... ... ...", 5, 9, 9, "6 2", "b.b rrr ... ... ... ... ... ...", 6,
         8, 9, "red mill, blue place", ""});
    row("a click on a stone while placing opens no removal",
        {"bbb rr. ... ... ... ... ... ...", 5, 9, 9, "2 4", "bbb rr. ... ... ... ... ... ...", 5,
         9, 9, "", ""});

    // The change to moving
    row("after red's ninth stone blue moves",
        {"", 0, 9, 9, EIGHTEEN, "brb rr. bbr brb rbr ... bbr ..r", 19, 9, 9, "blue move", ""});
    row("red's ninth stone closes a mill",
        {"", 0, 9, 9, "1 2 3 4 7 5 8 9 10 11 12 13 14 15 19 21 20 6",
         "brb rrr bbr brb rbr ... bbr ...", 19, 9, 9, "blue move, red mill", ""});
    row("after the removal blue moves first",
        {"", 0, 9, 9, "1 2 3 4 7 5 8 9 10 11 12 13 14 15 19 21 20 6 1 20 17",
         ".rb rrr bbr brb rbr .b. b.r ...", 20, 8, 9, "red move", ""});

    // Moving
    row("selecting says nothing",
        {"b.. .b. ..b ... ... r.. .r. ..r", 19, 3, 3, "1", "B.. .b. ..b ... ... r.. .r. ..r", 19,
         3, 3, "", ""});
    row("another movable stone takes the selection",
        {"b.. .b. ..b ... ... r.. .r. ..r", 19, 3, 3, "1 5", "b.. .B. ..b ... ... r.. .r. ..r", 19,
         3, 3, "", ""});
    row("an empty point two steps away keeps the selection",
        {"b.. .b. ..b ... ... r.. .r. ..r", 19, 3, 3, "1 3 @280,280",
         "B.. .b. ..b ... ... r.. .r. ..r", 19, 3, 3, "", ""});
    row("an opponent's stone keeps the selection",
        {"b.. .b. ..b ... ... r.. .r. ..r", 19, 3, 3, "5 16", "b.. .B. ..b ... ... r.. .r. ..r",
         19, 3, 3, "", ""});
    row("three stones still move only along a line",
        {"b.. .b. ..b ... ... r.. .r. ..r", 19, 3, 3, "1 2", ".b. .b. ..b ... ... r.. .r. ..r", 20,
         3, 3, "red move", ""});
    row("red moves after blue",
        {"b.. .b. ..b ... ... r.. .r. ..r", 19, 3, 3, "1 2 24 15", ".b. .b. ..b ... ..r r.. .r. ...",
         21, 3, 3, "blue move", ""});
    row("a blocked stone cannot be selected",
        {"br. ... .b. r.. ... ..r ... ..b", 19, 3, 3, "1", "br. ... .b. r.. ... ..r ... ..b", 19, 3,
         3, "", ""});
    row("a movable stone beside it can",
        {"br. ... .b. r.. ... ..r ... ..b", 19, 3, 3, "1 8", "br. ... .B. r.. ... ..r ... ..b", 19,
         3, 3, "", ""});
    row("red cannot move blue's stones",
        {"b.. .b. ..b ... ... r.. .r. ..r", 20, 3, 3, "1 10", "b.. .b. ..b ... ... r.. .r. ..r", 20,
         3, 3, "", ""});

    // The end
    row("a mill that leaves two stones wins by count",
        {"bb. .b. ... ... ..b ... .r. rr.", 19, 4, 3, "15 3 22", "bbb .b. ... ... ... ... .r. .r.",
         20, 4, 2, "blue mill, red move, blue wins", "blue wins"});
    row("a win by count is announced at every click",
        {"bb. .b. ... ... ..b ... .r. rr.", 19, 4, 3, "15 3 22 @280,280 20",
         "bbb .b. ... ... ... ... .R. .r.", 20, 4, 2, "blue wins",
         "blue wins, blue wins, blue wins"});
    row("red's ninth stone blocks every red stone",
        {"rbr rbr ... rbb bbr ... rbr b.b", 17, 9, 9, "23", "rbr rbr ... rbb bbr ... rbr brb", 19,
         9, 9, "blue move, blue wins", "blue wins"});
    row("a move that frees a red stone ends the blocked win",
        {"rbr rbr ... rbb bbr ... rbr b.b", 17, 9, 9, "23 5 8", "rbr r.r .b. rbb bbr ... rbr brb", 20,
         9, 9, "red move", "blue wins, blue wins"});
    row("blue's ninth stone blocks blue with a red stone in hand",
        {"brb brb ... br. rrb ... br. rbr", 16, 9, 9, "21", "brb brb ... br. rrb ... brb rbr", 17, 9,
         9, "red place, red wins", "red wins"});
    row("a mill that blocks every blue stone wins",
        {"bbr r.r .r. r.. ..r ... ... brb", 20, 4, 7, "8 5", "bbr rrr ... r.. ..r ... ... brb", 21,
         4, 7, "blue move, red mill, red wins", "red wins"});
    row("the removal that frees a blue stone lets play go on",
        {"bbr r.r .r. r.. ..r ... ... brb", 20, 4, 7, "8 5 2 1 2", ".br rrr ... r.. ..r ... ... brb",
         22, 3, 7, "red move", "red wins"});

    // New game
    row("in the first game a click without a point selects nothing",
        {"", 0, 9, 9, EIGHTEEN "@280,280", "brb rr. bbr brb rbr ... bbr ..r", 19, 9, 9, "", ""});
    row("the last selecting click of a game carries into the next",
        {"", 0, 9, 9, EIGHTEEN "20 new " EIGHTEEN "@280,280", "brb rr. bbr brb rbr ... bBr ..r", 19,
         9, 9, "", ""});
    row("new game in the middle of a removal",
        {"", 0, 9, 9, "1 10 2 11 3 new 4", "... b.. ... ... ... ... ... ...", 1, 9, 9, "red place",
         ""});
}

#undef EIGHTEEN

inline QString compact(const char* board) { return QString::fromLatin1(board).remove(' '); }

inline QStringList list(const char* text)
{
    return QString::fromLatin1(text).split(QStringLiteral(", "), Qt::SkipEmptyParts);
}

// Where a click token lands on the board surface.
inline QPoint clickPosition(const mlyn::Board& A, const QString& token)
{
    if (token.startsWith('@')) {
        const QStringList xy = token.mid(1).split(',');
        return {xy[0].toInt(), xy[1].toInt()};
    }
    const int point = token.toInt();
    return {A[point].X, A[point].Y};
}

// Blue to move at turn 19 with three stones each, no mill near: blue walks its stone on 1 round
// the outer ring, every fifth turn of its stepping its stone on 7 to 8 or back instead, and red
// walks its stone on 4 round the middle ring. No mill ever closes, and no position comes back for
// the third time before the 160th turn.
inline constexpr const char* WalkStart = "b.. r.. b.b ... ... r.r ... ...";

// The clicks of the first `turns` turns of that walk; with shuffle, blue goes to and fro between
// 1 and 2 and red between 4 and 5 instead, so that the start comes back every fourth turn.
inline std::vector<int> walkClicks(int turns, bool shuffle = false)
{
    static constexpr int Outer[] = {1, 2, 3, 15, 24, 23, 22, 10};
    static constexpr int Middle[] = {4, 5, 6, 14, 21, 20, 19, 11};
    std::vector<int> clicks;
    int outer = 0; // steps of blue's stone round the outer ring
    int step = 7;  // where blue's other walking stone stands
    for (int turn = 0; turn < turns; ++turn) {
        const int round = turn / 2;
        if (shuffle) {
            const int from = (turn % 2 ? 4 : 1) + round % 2;
            clicks.insert(clicks.end(), {from, round % 2 ? from - 1 : from + 1});
        } else if (turn % 2 == 1) {
            clicks.insert(clicks.end(), {Middle[round % 8], Middle[(round + 1) % 8]});
        } else if (round % 5 == 4) {
            clicks.insert(clicks.end(), {step, 15 - step});
            step = 15 - step;
        } else {
            clicks.insert(clicks.end(), {Outer[outer % 8], Outer[(outer + 1) % 8]});
            ++outer;
        }
    }
    return clicks;
}

} // namespace testing

Q_DECLARE_METATYPE(testing::Script)
