/*
 * Checks that points and turns written as text read back as the same points and turns. A board
 * decides how its points are named: by file and rank, such as a7, on the shipped one, and by plain
 * number where the points do not fit such a grid. Point 0 means no point throughout, both as the
 * answer to a name that fits nothing and inside a turn. The data tables feed the tests of the same
 * name, and every test builds its own names, so no state passes between them.
 */
#include "gamescripts.h"
#include "notation.h"
#include "nullview.h"

#include <QtTest>

using namespace mlyn;
using namespace testing;

class TestNotation : public QObject {
    Q_OBJECT
private slots:
    void namesOnTheShippedBoard_data();
    void namesOnTheShippedBoard();
    void boardsOffTheGridUseNumbers_data();
    void boardsOffTheGridUseNumbers();
    void turns_data();
    void turns();
    void notTurns_data();
    void notTurns();
    void aWholeGame();
};

void TestNotation::namesOnTheShippedBoard_data()
{
    QTest::addColumn<int>("point");
    QTest::addColumn<QString>("name");
    QTest::newRow("top left") << 1 << "a7";
    QTest::newRow("top middle") << 2 << "d7";
    QTest::newRow("left of the middle row") << 10 << "a4";
    QTest::newRow("right of the middle row") << 15 << "g4";
    QTest::newRow("centre of the lowest inner line") << 17 << "d3";
    QTest::newRow("bottom right") << 24 << "g1";
}

void TestNotation::namesOnTheShippedBoard()
{
    QFETCH(int, point);
    QFETCH(QString, name);
    const PointNames names(standardBoard());
    QVERIFY(names.onGrid());
    QCOMPARE(QString::fromStdString(names.name(point)), name);
    // Covers the points that no row lists, and fails if two points share a name, since a name can
    // lead back to one point only.
    for (int p = 1; p <= PointCount; ++p)
        QCOMPARE(names.point(names.name(p)), p);
    QCOMPARE(names.point("d4"), 0); // the middle of the board has no point
}

void TestNotation::boardsOffTheGridUseNumbers_data()
{
    QTest::addColumn<int>("ranks"); // distinct heights
    QTest::addColumn<bool>("twoAlike");
    QTest::newRow("nine ranks still fit") << 9 << false;
    QTest::newRow("ten ranks do not") << 10 << false;
    QTest::newRow("two points in one place") << 7 << true;
}

void TestNotation::boardsOffTheGridUseNumbers()
{
    QFETCH(int, ranks);
    QFETCH(bool, twoAlike);
    Board board = standardBoard();
    // Points 10 to 15 make the middle row; each of the first ones moved a little adds a rank.
    for (int p = 10; p < 10 + ranks - 7; ++p)
        board[p].Y += p - 9;
    // These rows keep ranks at 7, so the loop above moves nothing and the shared place alone has
    // to bring the numbers on.
    if (twoAlike)
        board[2] = board[1];
    const PointNames names(board);
    // With 9, points 10 and 11 move by 1 and 2 and add two heights to the seven. With 10, point 12
    // moves by 3 as well and makes the tenth.
    const bool fits = ranks <= 9 && !twoAlike;
    QCOMPARE(names.onGrid(), fits);
    if (!fits) {
        QCOMPARE(names.name(24), std::string("24"));
        QCOMPARE(names.point("7"), 7);
    }
    for (int p = 1; p <= PointCount; ++p)
        QCOMPARE(names.point(names.name(p)), p);
}

void TestNotation::turns_data()
{
    // A 0 in from marks a placement, a 0 in taken a turn without a capture, and 0 in both from and
    // to a capture alone.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("taken");
    QTest::addColumn<QString>("text");
    QTest::newRow("a placement") << 0 << 20 << 0 << "d2";
    QTest::newRow("a move") << 14 << 21 << 0 << "f4-f2";
    QTest::newRow("a placement that takes") << 0 << 20 << 1 << "d2xa7";
    QTest::newRow("a move that takes") << 14 << 21 << 3 << "f4-f2xg7";
    QTest::newRow("a take alone") << 0 << 0 << 1 << "xa7";
}

void TestNotation::turns()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, taken);
    QFETCH(QString, text);
    const PointNames names(standardBoard());
    // The text carries no colour, so only the three points are compared after reading it back.
    const TurnChange change{Blue, from, to, taken};
    QCOMPARE(QString::fromStdString(names.turn(change)), text);
    const std::optional<TurnChange> read = names.readTurn(text.toStdString());
    QVERIFY(read);
    QCOMPARE(read->from, from);
    QCOMPARE(read->to, to);
    QCOMPARE(read->taken, taken);
}

void TestNotation::notTurns_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << "";
    QTest::newRow("a file alone") << "d";
    QTest::newRow("no such point") << "d4";
    QTest::newRow("off the board") << "h1";
    QTest::newRow("a move to nowhere") << "f4-";
    QTest::newRow("a move to where it stands") << "f4-f4";
    QTest::newRow("a take of nothing") << "d2x";
    QTest::newRow("a take of no point") << "d2xd4";
    // Point 20 exists and is called d2 here, but a board with names does not accept its numbers as
    // well.
    QTest::newRow("a point by number on a named board") << "20";
    QTest::newRow("spaces") << " d2";
}

void TestNotation::notTurns()
{
    QFETCH(QString, text);
    QVERIFY(!PointNames(standardBoard()).readTurn(text.toStdString()));
}

void TestNotation::aWholeGame()
{
    const PointNames names(standardBoard());
    // Blue captures with only two stones down, so no mill is possible: the text follows from the
    // records alone, without a check of the rules.
    const std::vector<TurnChange> turns{
        {Blue, 0, 20, 0}, {Red, 0, 5, 0}, {Blue, 0, 11, 5}, {Red, 0, 1, 0}};
    QCOMPARE(names.game(turns), std::string("1. d2 d6 2. b4xd6 a7"));
    // A record that starts with red's turn, as a game taken up in the middle would.
    QCOMPARE(names.game({turns.begin() + 1, turns.end()}), std::string("1. ... d6 2. b4xd6 a7"));
}

QTEST_APPLESS_MAIN(TestNotation)
#include "tst_notation.moc"
