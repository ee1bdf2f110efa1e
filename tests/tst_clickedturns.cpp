// The benchmark's random and greedy players choose among these turns, so a turn missed or
// counted twice would skew the tournament.
#include "clickedturns.h"
#include "nullview.h"

#include <QtTest>

using namespace bench;
using namespace mlyn;
using namespace testing;

class TestClickedTurns : public QObject {
    Q_OBJECT
private slots:
    void counts_data();
    void counts();
};

void TestClickedTurns::counts_data()
{
    QTest::addColumn<QString>("owners");
    QTest::addColumn<int>("turn");
    QTest::addColumn<int>("z"); // the point last placed or moved to
    QTest::addColumn<int>("expected");

    QTest::newRow("new game: every point") << QString(PointCount, '.') << 0 << 0 << 24;
    QTest::newRow("placing: every empty point")
        << "b.. ... ... ...... ... ... ..r" << 2 << 24 << 22;
    // Placing at 3 closes 1 2 3 and takes either red stone: one point, two turns.
    QTest::newRow("placing into a mill: each stone it may take")
        << "bb. ... ... ...... ... ... r.r" << 4 << 24 << 21;
    QTest::newRow("taking: only stones outside mills")
        << "bbb ... ..b ...r.. b.. ... rrr" << 9 << 3 << 1;
    QTest::newRow("taking: any stone when all stand in mills")
        << "bbb ... ..b ...... ... ... rrr" << 7 << 3 << 3;
    // Thirteen steps; 7 to 8 closes 2 5 8 and takes any of the seven red stones.
    QTest::newRow("moving: each step, each stone taken")
        << "rb. .br b.r .b.rb. rb. .r. .br" << 19 << 0 << 12 + 7;
    QTest::newRow("won: red has two stones") << "bb. ... ... ...... ... ... r.r" << 19 << 0 << 0;
}

void TestClickedTurns::counts()
{
    QFETCH(QString, owners);
    QFETCH(int, turn);
    QFETCH(int, z);
    QFETCH(int, expected);
    NullView view;
    Game game(view);
    game.start(standardBoard());
    setOwners(game, owners);
    game.POLOZENE = turn;
    game.Z = z;
    const int blue = int(owners.count('b')), red = int(owners.count('r'));
    game.HRAC1 = turn < Placements ? blue + StonesPerPlayer - (turn + 1) / 2 : blue;
    game.HRAC2 = turn < Placements ? red + StonesPerPlayer - turn / 2 : red;

    const int side = game.toAct();
    const std::vector<ClickedTurn> turns = turnsByClicking(game, view);
    QCOMPARE(int(turns.size()), expected);
    for (const ClickedTurn& t : turns) {
        // Replayed click by click, the turn stays the side's until its last click.
        Game replay(game, view);
        for (std::size_t i = 0; i < t.clicks.size(); ++i) {
            QCOMPARE(replay.toAct(), side);
            replay.click(replay.A[t.clicks[i]].X, replay.A[t.clicks[i]].Y);
        }
        QCOMPARE(testing::owners(replay), testing::owners(t.after));
        QVERIFY(replay.toAct() != side || replay.winner() != Empty);
    }
}

QTEST_APPLESS_MAIN(TestClickedTurns)
#include "tst_clickedturns.moc"
