/*
 * Plays scripts of clicks and checks the turn history kept beside the game: taking turns back,
 * redoing them, rebuilding the history from a list of turns, draws, repeatable positions and the
 * reason a game ended. Recorded joins a game to its history and updates the history after each
 * click. To know how a game should look, the take back and redo tests play a second Recorded with
 * just the clicks that should count and compare both through describe(). Tests of the moving phase
 * start from WalkStart at turn 19, where a plain move is two clicks.
 */
#include "endreason.h"
#include "gamescripts.h"
#include "nullview.h"
#include "turnhistory.h"

#include <QtTest>

using namespace mlyn;
using namespace testing;

namespace {

// A game on the standard board whose history sees every click, as the window's does.
struct Recorded {
    // Declared before game, because members are built in this order and game's initializer uses
    // view.
    NullView view;
    Game game{view};
    TurnHistory history;

    explicit Recorded(const char* start = "", int turn = 0, int blue = 9, int red = 9)
    {
        game.start(standardBoard());
        // An empty start keeps the new game and ignores the other arguments. Otherwise the owners
        // and the three counters are set by hand and have to fit each other, as no clicks led to
        // this position.
        if (*start != '\0') {
            setOwners(game, QString::fromLatin1(start));
            game.POLOZENE = turn;
            game.HRAC1 = blue;
            game.HRAC2 = red;
        }
        // Comes after the position is in place, so that the history begins from it and not from
        // the empty board.
        history.start(game, Message::BlueToPlace);
    }
    void click(int point)
    {
        game.click(game.A[point].X, game.A[point].Y);
        // Runs after each click, even one that changes nothing or only half finishes a turn;
        // telling these from whole turns is left to the history.
        history.update(game, Message::BlueToPlace);
    }
    void click(const std::vector<int>& points)
    {
        for (int point : points)
            click(point);
    }
};

std::vector<int> points(const QString& clicks)
{
    std::vector<int> result;
    // Without SkipEmptyParts an empty text would split into one empty part and become a click on
    // point 0.
    for (const QString& point : clicks.split(' ', Qt::SkipEmptyParts))
        result.push_back(point.toInt());
    return result;
}

// Every part of the game that a later click reads.
QString describe(const Game& g)
{
    // The selection is part of the text, so a game in the middle of a move differs from one at the
    // start of it even when the stones stand alike.
    return QStringLiteral("%1 turn %2 blue %3 red %4 Z %5 Z2 %6 at %7,%8 selected %9")
        .arg(owners(g))
        .arg(g.POLOZENE)
        .arg(g.HRAC1)
        .arg(g.HRAC2)
        .arg(g.Z)
        .arg(g.Z2)
        .arg(g.SURX)
        .arg(g.SURY)
        .arg(g.OZNACENE);
}

} // namespace

class TestTurnHistory : public QObject {
    Q_OBJECT
private slots:
    void takeBack_data();
    void takeBack();
    void redo_data();
    void redo();
    void turnsRebuildTheHistory();
    void playTurnRefuses_data();
    void playTurnRefuses();
    void lastTurn_data();
    void lastTurn();
    void draws_data();
    void draws();
    void aTakeStartsTheCountAgain();
    void repeatable_data();
    void repeatable();
    void endReason_data();
    void endReason();
};

// A backTo that is not -1 has to be less than the number of clicks, because takeBack() goes on
// with the click at that index.
void TestTurnHistory::takeBack_data()
{
    QTest::addColumn<QString>("start"); // empty: a new game
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<int>("player");
    QTest::addColumn<int>("times");
    QTest::addColumn<int>("backTo"); // the game as it was after this many clicks; -1: no take back

    const int blue = Blue;
    const int red = Red;
    QTest::newRow("a selected stone goes back to the start of its turn")
        << WalkStart << "1" << blue << 1 << 0;
    QTest::newRow("a pending take goes back to before the mill") << ""
                                                                 << "1 10 2 11 3" << blue << 1 << 4;
    // Four clicks are four placements and blue is to act, so red's 11 and blue's 2 both go and two
    // clicks remain.
    QTest::newRow("the other side's reply goes with the turn") << ""
                                                               << "1 10 2 11" << blue << 1 << 2;
    QTest::newRow("while the other side is to act, the last turn alone")
        << ""
        << "1 10 2" << blue << 1 << 2;
    QTest::newRow("again and again back to the start") << ""
                                                       << "1 10 2 11" << blue << 2 << 0;
    // Point 3 and the take of 10 are two clicks but one turn. Blue is to act after red's 12, so
    // for red that placement goes alone and six of the seven clicks remain.
    QTest::newRow("a mill and its take are one turn of the other side's")
        << ""
        << "1 10 2 11 3 10 12" << red << 1 << 6;
    // The second 1 and the second 10 hit points already taken. Only blue's 2 is undone, and the
    // game after three clicks is the same as after four.
    QTest::newRow("clicks that change nothing are no turn") << ""
                                                            << "1 1 10 10 2" << blue << 1 << 3;
    // Six clicks are three moves. Blue's move from 2 to 3 is the last one, so four clicks remain.
    QTest::newRow("moves, back over a whole round") << WalkStart << "1 2 4 5 2 3" << blue << 1 << 4;
    QTest::newRow("the other side's opening turn is not taken back alone") << ""
                                                                           << "1" << red << 1 << -1;
    QTest::newRow("nothing to take back at the start") << ""
                                                       << "" << blue << 1 << -1;
}

void TestTurnHistory::takeBack()
{
    QFETCH(QString, start);
    QFETCH(QString, clicks);
    QFETCH(int, player);
    QFETCH(int, times);
    QFETCH(int, backTo);
    const QByteArray board = start.toLatin1();
    // Each call builds a fresh game, so the played and the expected one share nothing. Turn 19
    // with three stones each puts a given board in the moving phase.
    const auto make = [&] {
        return start.isEmpty() ? std::make_unique<Recorded>()
                               : std::make_unique<Recorded>(board.constData(), 19, 3, 3);
    };
    const std::vector<int> all = points(clicks);
    auto played = make();
    played->click(all);
    const QString before = describe(played->game);
    for (int i = 0; i < times; ++i) {
        // The question and the deed have to agree at each step, not just the first.
        QCOMPARE(played->history.canTakeBack(played->game, player), backTo >= 0);
        const bool took = played->history.takeBack(played->game, player).has_value();
        QCOMPARE(took, backTo >= 0);
    }
    if (backTo < 0) {
        // A refused take back has to leave the game untouched.
        QCOMPARE(describe(played->game), before);
        return;
    }
    auto expected = make();
    expected->click(std::vector<int>(all.begin(), all.begin() + backTo));
    QCOMPARE(describe(played->game), describe(expected->game));
    // The game goes on from there as the one that never went further.
    played->click(all[backTo]);
    // Equal texts alone would not show that play can continue, so both games get the same next
    // click and are compared again.
    expected->click(all[backTo]);
    QCOMPARE(describe(played->game), describe(expected->game));
}

void TestTurnHistory::redo_data()
{
    QTest::addColumn<int>("backs");
    QTest::addColumn<QString>("between"); // clicks after taking back
    QTest::addColumn<int>("redos");
    QTest::addColumn<int>("at"); // the game as it was after this many of the clicks 1 10 2 11 4 13
    QTest::addColumn<bool>("more"); // left to redo
    QTest::newRow("redo undoes a take back") << 1 << "" << 1 << 6 << false;
    QTest::newRow("back twice, forward twice") << 2 << "" << 2 << 6 << false;
    // Two take backs leave 1 10. One redo for blue brings back 2 and red's reply 11, four clicks
    // in all, with 4 and 13 still to come.
    QTest::newRow("back twice, forward once") << 2 << "" << 1 << 4 << true;
    // Two take backs leave 1 10, and clicking 2 11 repeats the first round undone. The rest, 4 13,
    // is kept, so one redo reaches all six clicks.
    QTest::newRow("the turns taken back made again keep the rest")
        << 2 << "2 11" << 1 << 6 << false;
    // One take back leaves 1 10 2 11. Blue then places on 5 where the undone turn had 4, so
    // nothing can be redone.
    QTest::newRow("another turn forgets them") << 1 << "5" << 0 << -1 << false;
    QTest::newRow("a new game forgets them") << 1 << "new" << 0 << -1 << false;
}

void TestTurnHistory::redo()
{
    QFETCH(int, backs);
    QFETCH(QString, between);
    QFETCH(int, redos);
    QFETCH(int, at);
    QFETCH(bool, more);
    const std::vector<int> all = points(QStringLiteral("1 10 2 11 4 13"));
    Recorded game;
    game.click(all);
    for (int i = 0; i < backs; ++i)
        QVERIFY(game.history.takeBack(game.game, Blue));
    // The word is no list of clicks; points() would turn it into a click on point 0.
    if (between == QLatin1String("new"))
        game.history.start(game.game, Message::BlueToPlace);
    else
        game.click(points(between));
    for (int i = 0; i < redos; ++i)
        QVERIFY(game.history.redo(game.game, Blue));
    QCOMPARE(game.history.canRedo(), more);
    if (!more)
        QVERIFY(!game.history.redo(game.game, Blue));
    // Rows with -1 have no position to compare; that nothing can be redone was checked above.
    if (at < 0)
        return;
    Recorded expected;
    expected.click(std::vector<int>(all.begin(), all.begin() + at));
    QCOMPARE(describe(game.game), describe(expected.game));
    // The history goes on from there as if the turns had never been taken back.
    QVERIFY(game.history.takeBack(game.game, Blue));
    QVERIFY(expected.history.takeBack(expected.game, Blue));
    QCOMPARE(describe(game.game), describe(expected.game));
}

// A game kept as its turns and those taken back comes back whole: the same state, the same take
// back and the same redo.
void TestTurnHistory::turnsRebuildTheHistory()
{
    Recorded game;
    // Blue closes a mill on 1 2 3 and takes 10, then both place on.
    game.click(points(QStringLiteral("1 10 2 11 3 10 4 13 5 14")));
    QVERIFY(game.history.takeBack(game.game, Blue));
    QVERIFY(game.history.takeBack(game.game, Blue));
    const std::vector<TurnChange> turns = game.history.turns();
    const std::vector<TurnChange> undone = game.history.undoneTurns();
    // The ten clicks are nine turns, as 3 and the take of 10 are one. Red is to act after 14, so
    // the first take back removes that turn alone; the second removes 5 and 13. That leaves six
    // turns and three undone.
    QCOMPARE(turns.size(), std::size_t(6));
    QCOMPARE(undone.size(), std::size_t(3));
    QCOMPARE(turns[4].player, Blue);
    QCOMPARE(turns[4].to, 3);
    QCOMPARE(turns[4].taken, 10);

    Recorded rebuilt;
    // The undone turns follow the others directly, so undoneTurns() has to list them in the order
    // they were played; otherwise playTurn would meet the wrong side to act.
    for (const std::vector<TurnChange>* list : {&turns, &undone}) {
        for (const TurnChange& turn : *list) {
            QVERIFY(playTurn(rebuilt.game, turn));
            // playTurn is given only the game, so the history has to be updated after each turn or
            // it would miss it.
            rebuilt.history.update(rebuilt.game, Message::BlueToPlace);
        }
    }
    // Counts single turns, unlike takeBack, which goes back to a turn of the given player and may
    // undo two.
    QVERIFY(rebuilt.history.takeBackTurns(rebuilt.game, undone.size()));
    QCOMPARE(describe(rebuilt.game), describe(game.game));
    QCOMPARE(rebuilt.history.undoneTurns().size(), undone.size());
    for (Recorded* g : {&game, &rebuilt})
        QVERIFY(g->history.redo(g->game, Blue));
    QCOMPARE(describe(rebuilt.game), describe(game.game));
    // The redo for blue brings back 13 and red's 5, so six turns become eight; blue's 14 stays
    // undone.
    QCOMPARE(rebuilt.history.turns().size(), std::size_t(8));
}

void TestTurnHistory::playTurnRefuses_data()
{
    // In a TurnChange a from of 0 means a placement and a taken of 0 means no take.
    QTest::addColumn<int>("player");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("taken");
    // Blue to act, stones on 1 (blue) and 10 (red), blue's mill 2 3 ready to close on 1.
    QTest::newRow("the other side's turn") << int(Red) << 0 << 4 << 0;
    QTest::newRow("onto a stone") << int(Blue) << 0 << 10 << 0;
    QTest::newRow("a move while placing") << int(Blue) << 2 << 4 << 0;
    QTest::newRow("a take without a mill") << int(Blue) << 0 << 4 << 10;
    // Placing on 1 closes 1 2 3, so a turn that names no stone to take is incomplete.
    QTest::newRow("a mill without its take") << int(Blue) << 0 << 1 << 0;
    QTest::newRow("a point off the board") << int(Blue) << 0 << 25 << 0;
}

void TestTurnHistory::playTurnRefuses()
{
    QFETCH(int, player);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, taken);
    Recorded game;
    // Four placements leave blue on 2 and 3, red on 10 and 11, and blue to place.
    game.click(points(QStringLiteral("2 10 3 11")));
    QVERIFY(!playTurn(game.game, {player, from, to, taken}));
}

void TestTurnHistory::lastTurn_data()
{
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<int>("player");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("taken");
    QTest::newRow("a placement") << "1 10" << int(Red) << 0 << 10 << 0;
    QTest::newRow("a placement that takes") << "1 10 2 11 3 10" << int(Blue) << 0 << 3 << 10;
    // Blue's 3 closes a mill and the take is still owed, so the last whole turn is red's placement
    // on 11.
    QTest::newRow("a turn in progress is not yet one") << "1 10 2 11 3" << int(Red) << 0 << 11 << 0;
}

void TestTurnHistory::lastTurn()
{
    QFETCH(QString, clicks);
    QFETCH(int, player);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, taken);
    Recorded game;
    game.click(points(clicks));
    const std::optional<TurnChange> change = game.history.lastTurn();
    QVERIFY(change);
    QCOMPARE(change->player, player);
    QCOMPARE(change->from, from);
    QCOMPARE(change->to, to);
    QCOMPARE(change->taken, taken);

    Recorded moving(WalkStart, 19, 3, 3);
    // A position set by hand has no turn behind it, even at turn 19.
    QVERIFY(!moving.history.lastTurn());
    moving.click(walkClicks(2));
    const TurnChange move = *moving.history.lastTurn();
    QCOMPARE(move.player, int(Red));
    QCOMPARE(move.from, 4);
    QCOMPARE(move.to, 5);
    QCOMPARE(move.taken, 0);
}

// Each rule has a row one turn short of the draw and a row on the very turn that brings it.
void TestTurnHistory::draws_data()
{
    QTest::addColumn<int>("turns");
    QTest::addColumn<bool>("shuffle");
    QTest::addColumn<int>("draw");
    QTest::newRow("twice the same position is no draw") << 7 << true << int(Draw::None);
    QTest::newRow("the third time is") << 8 << true << int(Draw::Repetition);
    QTest::newRow("99 turns without a mill") << 99 << false << int(Draw::None);
    QTest::newRow("100 turns without a mill") << 100 << false << int(Draw::NoMill);
}

void TestTurnHistory::draws()
{
    QFETCH(int, turns);
    QFETCH(bool, shuffle);
    QFETCH(int, draw);
    Recorded game(WalkStart, 19, 3, 3);
    const std::vector<int> clicks = walkClicks(turns, shuffle);
    // A move is two clicks, so leaving out the last two stops one turn early, where no row may be
    // drawn yet.
    game.click(std::vector<int>(clicks.begin(), clicks.end() - 2));
    QCOMPARE(int(game.history.draw()), int(Draw::None));
    game.click(std::vector<int>(clicks.end() - 2, clicks.end()));
    QCOMPARE(int(game.history.draw()), draw);
    // Taking the turn back takes the draw back with it.
    QVERIFY(game.history.takeBack(game.game, turns % 2 ? Blue : Red));
    QCOMPARE(int(game.history.draw()), int(Draw::None));
}

void TestTurnHistory::aTakeStartsTheCountAgain()
{
    // Red counts a stone more than it shows, which the walk never needs; losing it on the 21st
    // turn stands for a take.
    Recorded game(WalkStart, 19, 3, 4);
    // 40 clicks are 20 turns, and the next two are the 21st, which carries the take. Turn 120 is
    // the 99th after it, still no draw; turn 121 is the 100th. Without a fresh count the draw
    // would come at turn 100.
    const std::vector<int> clicks = walkClicks(121);
    game.click(std::vector<int>(clicks.begin(), clicks.begin() + 40));
    --game.game.HRAC2;
    game.click(std::vector<int>(clicks.begin() + 40, clicks.begin() + 42));
    game.click(std::vector<int>(clicks.begin() + 42, clicks.end() - 2));
    QCOMPARE(int(game.history.draw()), int(Draw::None));
    game.click(std::vector<int>(clicks.end() - 2, clicks.end()));
    QCOMPARE(int(game.history.draw()), int(Draw::NoMill));
}

void TestTurnHistory::repeatable_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("turn");
    QTest::addColumn<int>("turnsBefore"); // then a take, then
    QTest::addColumn<int>("turnsAfter");
    QTest::addColumn<int>("states");
    QTest::newRow("while placing none can come back") << "" << 0 << 0 << 3 << 0;
    // Six moves give seven states: the starting position and the one after each move.
    QTest::newRow("every turn start since the stones began to move")
        << WalkStart << 19 << 0 << 6 << 7;
    // The take falls on the fifth turn. Only the positions after the fifth and sixth turns count,
    // so two states are left.
    QTest::newRow("none from before a take") << WalkStart << 19 << 4 << 2 << 2;
}

void TestTurnHistory::repeatable()
{
    QFETCH(QString, start);
    QFETCH(int, turn);
    QFETCH(int, turnsBefore);
    QFETCH(int, turnsAfter);
    QFETCH(int, states);
    const QByteArray owners = start.toLatin1();
    // Red counts a stone more than it shows, to lose it where the take stands.
    Recorded game(owners.constData(), turn, 3, 4);
    if (turn == 0) {
        game.click(points(QStringLiteral("1 2 3")));
    } else {
        const std::vector<int> clicks = walkClicks(turnsBefore + turnsAfter);
        game.click(std::vector<int>(clicks.begin(), clicks.begin() + 2 * turnsBefore));
        // Lowered between two turns, so the history sees the smaller count with the next turn, as
        // it would after a real take.
        if (turnsBefore > 0)
            --game.game.HRAC2;
        game.click(std::vector<int>(clicks.begin() + 2 * turnsBefore, clicks.end()));
    }
    const std::vector<GameState> since = game.history.repeatable();
    QCOMPARE(int(since.size()), states);
    // front() and back() are undefined on an empty vector, which is what the placing row gives.
    if (!since.empty()) {
        QCOMPARE(since.back().POLOZENE, game.game.POLOZENE);
        QCOMPARE(since.front().HRAC2, game.game.HRAC2);
    }
}

void TestTurnHistory::endReason_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("turn");
    QTest::addColumn<int>("blue");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("loser");
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("noLines"); // every point cut off from its neighbours

    // Groups of three characters give the points in order, with a dot for an empty one. The counts
    // match the board here: four blue stones and two red.
    QTest::newRow("two stones left") << "bbb .b. ... ... ... ... .r. .r." << 20 << 4 << 2
                                     << int(Red) << int(EndReason::FewerThanThree) << false;
    QTest::newRow("red blocked") << "rbr rbr ... rbb bbr ... rbr brb" << 19 << 9 << 9 << int(Red)
                                 << int(EndReason::NoMove) << false;
    // Red shows eight stones but counts nine, so one is still in hand, while all nine of blue's
    // are on the board and none can move.
    QTest::newRow("blue blocked with a red stone in hand")
        << "brb brb ... br. rrb ... brb rbr" << 17 << 9 << 9 << int(Blue) << int(EndReason::NoMove)
        << false;
    // On a connected board one side can always move; a board file can cut the lines.
    QTest::newRow("both blocked: the game is blue's")
        << WalkStart << 19 << 3 << 3 << int(Red) << int(EndReason::BothBlocked) << true;
    // The same position as the row before, asked about the other side: the answer depends on which
    // loser is passed in.
    QTest::newRow("both blocked: blue has not lost")
        << WalkStart << 19 << 3 << 3 << int(Blue) << int(EndReason::None) << true;
    QTest::newRow("a game going on")
        << WalkStart << 19 << 3 << 3 << int(Blue) << int(EndReason::None) << false;
}

void TestTurnHistory::endReason()
{
    QFETCH(QString, board);
    QFETCH(int, turn);
    QFETCH(int, blue);
    QFETCH(int, red);
    QFETCH(int, loser);
    QFETCH(int, reason);
    QFETCH(bool, noLines);
    const QByteArray start = board.toLatin1();
    Recorded game(start.constData(), turn, blue, red);
    // Comes after the constructor, which starts the game from the standard board with its lines.
    // The loop needs a reference, as changing copies would leave the game connected.
    if (noLines)
        for (POLICKO& point : game.game.A)
            point.KAM = {};
    // The mlyn:: is needed because inside this method the plain name finds the test slot itself.
    QCOMPARE(int(mlyn::endReason(game.game, loser)), reason);
}

QTEST_MAIN(TestTurnHistory)
#include "tst_turnhistory.moc"
