/*
 * Checks the two ways of reaching a point from the keyboard: an arrow pressed at a point, and a
 * name typed key by key. Both run on the shipped board, with names such as a7, and on a diamond
 * whose points have only numbers. The arrow test turns a name into a point, asks for the point in
 * the given direction and compares the answer by name. The typing test feeds all keys of a row to
 * one object that remembers earlier keys, so each result depends on what came before it.
 */
#include "notation.h"
#include "nullview.h"
#include "pointcursor.h"
#include "textreader.h"

#include <QtTest>

using namespace mlyn;
using testing::standardBoard;

// Makes Direction known to Qt's meta types, as a column of a test table requires. It has to stand
// outside any namespace.
Q_DECLARE_METATYPE(mlyn::Direction)

namespace {

// The shipped board turned by 45 degrees, loaded from its board file: a diamond with point 1 at
// its top corner, 22 at its left, 3 at its right and 24 at its bottom. Every line runs slantwise,
// so no arrow follows one, and its 13 heights are too many ranks for the federations' names.
Board diamondBoard()
{
    const Board shipped = standardBoard();
    std::string text;
    for (int p = 1; p <= PointCount; ++p) {
        const POLICKO& s = shipped[p];
        // Only the coordinates change. A point with X = Y = 40 lands at 280, 40, on the vertical
        // middle line, while a larger Y moves a point left and down. Halving also shrinks the
        // board by the root of two, so the diamond fits where the square did.
        for (int v : {280 + (s.X - s.Y) / 2, (s.X + s.Y) / 2, s.RIADOK, s.STLPEC})
            text += std::to_string(v) + '\n';
        for (int k = 0; k < 4; ++k)
            text += std::to_string(s.KAM[k]) + (k == 3 ? '\n' : ' ');
    }
    TextReader in = TextReader::fromBytes(text);
    return loadBoard(in);
}

Board boardFor(bool diamond) { return diamond ? diamondBoard() : standardBoard(); }

} // namespace

class TestPointCursor : public QObject {
    Q_OBJECT
private slots:
    void arrows_data();
    void arrows();
    void typedNames_data();
    void typedNames();
};

void TestPointCursor::arrows_data()
{
    // Points are named as the players see them: a7 on the shipped board, 12 on the diamond.
    QTest::addColumn<bool>("diamond");
    QTest::addColumn<QString>("from");
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<QString>("to");
    const auto row = [](const char* name, bool diamond, const char* from, Direction d,
                        const char* to) {
        QTest::newRow(name) << diamond << QString(from) << d << QString(to);
    };
    using enum Direction;
    row("up a line", false, "d2", Up, "d3");
    row("right along the top line", false, "a7", Right, "d7");
    row("left along a line", false, "b4", Left, "a4");
    row("down a line, not to the as near b6", false, "a7", Down, "a4");
    row("up across the empty middle", false, "d3", Up, "d5");
    row("down across the empty middle", false, "d5", Down, "d3");
    // e4 is exactly level with c4, while d5 is closer but off to the side. Straight ahead wins
    // even though no line joins the two points.
    row("right across the empty middle, not to the nearer d5", false, "c4", Right, "e4");
    row("left across the empty middle, not to the nearer d5", false, "e4", Left, "c4");
    row("past a line's end to the diagonal neighbour", false, "f6", Right, "g7");
    // d6 is point 5 and f6 is point 6, one on each side above e5, so the lower number decides for
    // d6.
    row("a tie goes to the lower number", false, "e5", Up, "d6");
    // With nothing further that way the answer is the starting point itself, not 0.
    row("left at the edge stays", false, "a7", Left, "a7");
    row("up at the edge stays", false, "a7", Up, "a7");
    row("right at the edge stays", false, "g4", Right, "g4");
    row("down at the edge stays", false, "g1", Down, "g1");
    row("diamond: straight down, not along a slanting line", true, "1", Down, "4");
    row("diamond: the diagonal neighbour, not a point nearer ahead but far aside", true, "1", Right,
        "2");
    row("diamond: the same to the left", true, "1", Left, "10");
    // 12 stands at the same height as 8, so it wins as e4 does from c4 on the shipped board.
    row("diamond: straight across the middle, not to the nearer diagonal", true, "8", Left, "12");
    row("diamond: a tie goes to the lower number", true, "8", Up, "5");
    row("diamond: straight from the left corner", true, "22", Right, "19");
    row("diamond: the top corner is the edge", true, "1", Up, "1");
    row("diamond: the left corner is the edge", true, "22", Left, "22");
    row("diamond: the bottom corner is the edge", true, "24", Down, "24");
}

void TestPointCursor::arrows()
{
    QFETCH(bool, diamond);
    QFETCH(QString, from);
    QFETCH(Direction, direction);
    QFETCH(QString, to);
    const Board board = boardFor(diamond);
    const PointNames names(board);
    const int start = names.point(from.toStdString());
    // A name in the table that the board does not know gives 0, which must not go on as a starting
    // point.
    QVERIFY(start != 0);
    QCOMPARE(QString::fromStdString(names.name(pointInDirection(board, start, direction))), to);
}

void TestPointCursor::typedNames_data()
{
    QTest::addColumn<bool>("diamond");
    QTest::addColumn<QString>("keys");      // '.' is Escape
    // A digit can complete a point at once on a numbered board, but on a named one the letter
    // before it gives 0 first.
    QTest::addColumn<QList<int>>("points"); // after each key but Escape, 0 for none
    using Points = QList<int>;
    QTest::newRow("a name") << false << "d2" << Points{0, 20};
    QTest::newRow("a capital letter") << false << "D2" << Points{0, 20};
    QTest::newRow("a letter of no file begins afresh") << false << "xd2" << Points{0, 0, 20};
    // The d replaces the waiting a, so the 2 completes d2, which is point 20.
    QTest::newRow("a second letter begins afresh") << false << "ad2" << Points{0, 0, 20};
    QTest::newRow("a name after a name") << false << "d2a7" << Points{0, 20, 0, 1};
    QTest::newRow("off the board") << false << "h9" << Points{0, 0};
    QTest::newRow("the empty middle") << false << "d4" << Points{0, 0};
    QTest::newRow("a number on a named board") << false << "20" << Points{0, 0};
    // Without the Escape the 2 would complete d2 and give 20. Here it has no letter to follow.
    QTest::newRow("Escape between letter and digit") << false << "d.2" << Points{0, 0};
    QTest::newRow("Escape, then a name") << false << "d.a7" << Points{0, 0, 1};
    QTest::newRow("numbers: 1 at once, then 12") << true << "12" << Points{1, 12};
    // 1 and 12 are points, but 123 is not, so the 3 starts a new number and is a point by itself.
    QTest::newRow("numbers: a third digit begins afresh") << true << "123" << Points{1, 12, 3};
    QTest::newRow("numbers: past 24 begins afresh") << true << "25" << Points{2, 5};
    // 71 is past the last point, so the 1 counts alone. A number is given up as soon as another
    // digit leads nowhere.
    QTest::newRow("numbers: 7 continues to nothing") << true << "71" << Points{7, 1};
    QTest::newRow("numbers: no point 0") << true << "0" << Points{0};
    QTest::newRow("numbers: a letter names nothing") << true << "d2" << Points{0, 2};
    // Without the Escape the 2 would continue the 1 and give 12.
    QTest::newRow("numbers: Escape after 1") << true << "1.2" << Points{1, 2};
}

void TestPointCursor::typedNames()
{
    QFETCH(bool, diamond);
    QFETCH(QString, keys);
    QFETCH(QList<int>, points);
    const PointNames names(boardFor(diamond));
    QCOMPARE(names.onGrid(), !diamond);
    TypedName typed(names);
    QList<int> seen;
    for (const QChar key : keys) {
        if (key == '.') {
            // Escape adds nothing to seen, so a row's points are one shorter than its keys for
            // each dot.
            typed.forget();
            continue;
        }
        // Points count from 1, so 0 is free to stand for a key that completes no name.
        seen << typed.type(key.toLatin1()).value_or(0);
    }
    QCOMPARE(seen, points);
}

QTEST_APPLESS_MAIN(TestPointCursor)
#include "tst_pointcursor.moc"
