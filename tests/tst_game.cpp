/*
 * Plays games on the standard board by clicks and holds the Game against a RecordingView that
 * follows it. Table joins the two: startAt puts both into a script's position and play turns a
 * token into a click. The scripted test compares the end state with the script's, the random one
 * drives clicks for a long run, and both ask disagreement after a click, where an empty string
 * means that game and view match.
 */
#include "gamescripts.h"
#include "recordingview.h"

#include <QtTest>
#include <random>

using namespace mlyn;
using namespace testing;

namespace {

// A game on the standard board with a view that records it.
struct Table {
    // Declared before game, which is constructed from it, so it is built first and destroyed last.
    RecordingView view;
    Game game{view};

    void newGame()
    {
        game.start(standardBoard());
        view.newBoard();
    }

    void startAt(const Script& script)
    {
        newGame();
        if (*script.start == '\0')
            return;
        setOwners(game, script.start);
        // The view is set by hand alongside the game, so that both describe the script's position
        // before the first click.
        view.picture = compact(script.start);
        game.POLOZENE = script.turn;
        game.HRAC1 = script.blueInPlay;
        game.HRAC2 = script.redInPlay;
        // Slots count from 1; those of stones already placed by this turn are emptied.
        for (int player : {Blue, Red})
            for (int slot = 1; slot <= placedBy(player, script.turn); ++slot)
                view.reserve[player][slot] = false;
    }

    void play(const QString& token)
    {
        if (token == QLatin1String("new")) {
            newGame();
            return;
        }
        const QPoint at = clickPosition(game.A, token);
        game.click(at.x(), at.y());
    }
};

} // namespace

class TestGame : public QObject {
    Q_OBJECT
private slots:
    void scripts_data() { addScriptRows(); }
    void scripts();
    void clicksBeforeAnyBoardDoNothing();
    void randomGames();
};

void TestGame::scripts()
{
    QFETCH(Script, script);
    Table table;
    table.startAt(script);
    QCOMPARE(disagreement(table.game, table.view), QString());
    const QStringList clicks = QString::fromLatin1(script.clicks).split(' ', Qt::SkipEmptyParts);
    qsizetype saidBefore = 0;
    for (const QString& click : clicks) {
        // Taken anew before each click, so the final comparison covers the last click's messages
        // alone, while ends covers the whole script.
        saidBefore = table.view.messages.size();
        table.play(click);
        QVERIFY2(disagreement(table.game, table.view).isEmpty(),
                 qPrintable(click + ": " + disagreement(table.game, table.view)));
    }
    QCOMPARE(table.view.picture, compact(script.picture));
    QCOMPARE(table.game.POLOZENE, script.endTurn);
    QCOMPARE(table.game.HRAC1, script.endBlueInPlay);
    QCOMPARE(table.game.HRAC2, script.endRedInPlay);
    QCOMPARE(table.view.messages.mid(saidBefore), list(script.said));
    QCOMPARE(table.view.ends, list(script.ends));
}

void TestGame::clicksBeforeAnyBoardDoNothing()
{
    Table table;
    // Fourteen clicks down the diagonal, from 0 to 520.
    for (int x = 0; x < 560; x += 40)
        table.game.click(x, x);
    QVERIFY(!table.game.hasBoard());
    QCOMPARE(table.view.messages, QStringList());
    QCOMPARE(table.view.picture, QString(PointCount, '.'));
    QCOMPARE(table.game.SURX, 0);
}

void TestGame::randomGames()
{
    // Random clicks, biased towards the neighbours of a selected stone so that games get far
    // into the moving phase; the picture and the counters must agree with the board throughout.
    std::mt19937 random(20261215);
    const auto chance = [&](int percent) { return int(random() % 100) < percent; };
    Table table;
    table.newGame();
    int moves = 0;
    int removals = 0;
    for (int click = 0; click < 200000; ++click) {
        // One percent times one in four is one click in 400, about 500 new games in the run.
        if (chance(1) && random() % 4 == 0) {
            table.newGame();
            continue;
        }
        int x;
        int y;
        const auto& kam = table.game.A[table.game.Z2].KAM;
        if (table.game.OZNACENE && chance(60) && kam[random() % 4] != 0) {
            const POLICKO& target = table.game.A[kam[random() % 4]];
            x = target.X;
            y = target.Y;
        } else if (chance(85)) {
            const POLICKO& p = table.game.A[1 + random() % PointCount];
            // Offsets from -40 to 39 give clicks on and around the point.
            x = p.X + int(random() % 80) - 40;
            y = p.Y + int(random() % 80) - 40;
        } else {
            x = int(random() % 600) - 20;
            y = int(random() % 600) - 20;
        }
        const int turn = table.game.POLOZENE;
        const int stones = table.game.HRAC1 + table.game.HRAC2;
        table.game.click(x, y);
        // Counts once the turn had passed Placements before the click, so a placement is not taken
        // for a move.
        moves += table.game.POLOZENE > turn && turn > Placements;
        removals += table.game.HRAC1 + table.game.HRAC2 < stones;
        const QString fault = disagreement(table.game, table.view);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("click %1: ").arg(click) + fault));
        QVERIFY(table.game.Z >= 0 && table.game.Z <= PointCount);
        QVERIFY(table.game.Z2 >= 0 && table.game.Z2 <= PointCount);
    }
    // The games went where the rules are: into moving and removing.
    QVERIFY(moves > 1000);
    QVERIFY(removals > 1000);
}

QTEST_APPLESS_MAIN(TestGame)
#include "tst_game.moc"
