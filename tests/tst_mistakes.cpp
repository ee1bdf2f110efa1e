// The benchmark that explains the computer's losses must point at the turn that lost the game,
// not at noise in the values or at a turn the longer search would have played itself.
#include "mistakes.h"
#include "nullview.h"
#include "scores.h"

#include <QtTest>

using namespace bench;
using namespace mlyn;

Q_DECLARE_METATYPE(std::vector<bench::JudgedTurn>)

class TestMistakes : public QObject {
    Q_OBJECT
private slots:
    void firstMistake_data();
    void firstMistake();
    void judgeGame_data();
    void judgeGame();
};

void TestMistakes::firstMistake_data()
{
    QTest::addColumn<std::vector<JudgedTurn>>("turns");
    QTest::addColumn<int>("expected");

    const int a = ClearlyWorse;
    QTest::newRow("a turn that keeps its value") << std::vector<JudgedTurn>{{20, 10, false}} << -1;
    QTest::newRow("a loss within the margin is noise")
        << std::vector<JudgedTurn>{{0, -a, false}} << -1;
    QTest::newRow("a loss beyond it") << std::vector<JudgedTurn>{{0, -a - 1, false}} << 0;
    QTest::newRow("the longer search's own choice is none")
        << std::vector<JudgedTurn>{{0, -3 * a, true}} << -1;
    QTest::newRow("a slower win is none")
        << std::vector<JudgedTurn>{{Mate - 3, Mate - 9, false}} << -1;
    QTest::newRow("a win let slip to a draw") << std::vector<JudgedTurn>{{Mate - 5, 0, false}} << 0;
    QTest::newRow("a lost game stays lost")
        << std::vector<JudgedTurn>{{-(Mate - 4), -(Mate - 2), false}} << -1;
    QTest::newRow("the first of two")
        << std::vector<JudgedTurn>{{0, 0, false}, {0, -2 * a, false}, {-2 * a, -Mate, false}} << 1;
}

void TestMistakes::firstMistake()
{
    QFETCH(std::vector<JudgedTurn>, turns);
    QFETCH(int, expected);
    QCOMPARE(bench::firstMistake(turns), expected);
}

void TestMistakes::judgeGame_data()
{
    QTest::addColumn<QString>("turns"); // the clicks of each turn, turns apart by commas
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("expected"); // the turn found, -1 for none
    QTest::addColumn<QString>("preferred");

    // Blue places 1 and 2; red must take 3 before blue closes 1 2 3 and takes a stone.
    QTest::newRow("a mill left open") << "1,22,2,24,3 22" << int(Red) << 3 << "3";
    QTest::newRow("the mill blocked") << "1,22,2,3,4" << int(Red) << -1 << "";
    QTest::newRow("the side that profits made none") << "1,22,2,24,3 22" << int(Blue) << -1 << "";
}

void TestMistakes::judgeGame()
{
    QFETCH(QString, turns);
    QFETCH(int, side);
    QFETCH(int, expected);
    QFETCH(QString, preferred);

    std::vector<PlayedTurn> game;
    for (const QString& turn : turns.split(',')) {
        PlayedTurn& t = game.emplace_back();
        for (const QString& point : turn.split(' '))
            t.clicks.push_back(point.toInt());
    }
    // A fixed depth, so that the verdict does not depend on the machine's speed, and weights that
    // no tuning moves, so that the stone given away stays worth more than the margin.
    const Judgement j =
        bench::judgeGame(testing::standardBoard(), game, side, 0, {{}, 4, BaselineWeights});
    QCOMPARE(j.mistake, expected >= 0);
    if (expected < 0)
        return;
    QCOMPARE(j.turn, expected);
    std::vector<int> points;
    for (const QString& point : preferred.split(' '))
        points.push_back(point.toInt());
    QCOMPARE(j.preferred, points);
}

QTEST_APPLESS_MAIN(TestMistakes)
#include "tst_mistakes.moc"
