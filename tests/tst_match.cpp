/*
 * Checks how a match records a game turn by turn: taking back, redoing, replaying from a stored
 * list, refusing bad turns and deciding the end. Each test builds a Recorded, sends clicks or
 * whole TurnChange values through its match, then compares the resulting game and turn list with a
 * second Recorded that was given just the clicks expected to remain, or with values in the data
 * row. Game and match share one state, so a start position must be written into the game before
 * the match is started on it. A few tests change the game directly between turns to imitate a
 * take.
 */
#include "gamescripts.h"
#include "match.h"
#include "nullview.h"

#include <QtTest>

using namespace mlyn;
using namespace testing;

// A long game's history keeps for each turn its start and its change, not a whole GameState of
// some 940 bytes.
static_assert(sizeof(Match::Position) == 16);

namespace mlyn {

// For the messages of QCOMPARE.
char* toString(const TurnChange& turn)
{
    // A from of 0 means a stone placed from the hand and a taken of 0 means no take, so {Blue, 0,
    // 3, 10} reads "blue 0-3x10". QTest::toString allocates the text and QCOMPARE frees it.
    return QTest::toString(QStringLiteral("%1 %2-%3x%4")
                               .arg(turn.player == Blue ? "blue" : "red")
                               .arg(turn.from)
                               .arg(turn.to)
                               .arg(turn.taken));
}

// Declared in the namespace of its argument, because QCOMPARE finds the overload by
// argument-dependent lookup. Elsewhere a failure would print no values.
char* toString(const Outcome& outcome)
{
    return QTest::toString(
        QStringLiteral("winner %1 ending %2").arg(outcome.winner).arg(int(outcome.ending)));
}

} // namespace mlyn

namespace {

// Where a game starts: the owners of the points as a row, and the counters.
struct Start {
    const char* board = ""; // empty: a new game
    // Tells whose turn it is as well as how far the game has come: in the starts below 16 is
    // blue's ninth placement and 17 red's, while 19 is blue to move and 20 red to move.
    int turn = 0;           // POLOZENE
    // Counts stones in hand as well as those on the board, so RedBlocksItself has 9 for red with
    // eight red stones showing.
    int blue = 9;           // HRAC1
    int red = 9;            // HRAC2
};

const Start NewGame;
// Three stones a side in the moving phase, blue to move. Turns are two clicks each, from and to:
// "1 2 4 5" is blue's 1 to 2, then red's 4 to 5.
const Start Walk{WalkStart, 19, 3, 3};
// Red counts a stone more than it shows, which the walk never needs; losing it stands for a take.
const Start WalkWithAStoneToLose{WalkStart, 19, 3, 4};
// Red to move: 8 to 5 closes 4 5 6 and leaves every blue stone blocked.
const Start MillThatBlocks{"bbr r.r .r. r.. ..r ... ... brb", 20, 4, 7};
// Red to place its ninth stone; on 23 it leaves every red stone blocked.
const Start RedBlocksItself{"rbr rbr ... rbb bbr ... rbr b.b", 17, 9, 9};

// A game on the standard board that takes every click through its match, as the window's does.
struct Recorded {
    // The order of these three members matters: each is initialised from the one above it, and C++
    // initialises members in the order of declaration.
    NullView view;
    Game game{view};
    Match match{game};

    // The standard board is set up first, then the row and counters overwrite its empty start. The
    // match is started last, since it takes the position it finds as the beginning of its history
    // and judges it at once: a start with two red stones is already won.
    explicit Recorded(const Start& start = NewGame)
    {
        game.start(standardBoard());
        if (*start.board != '\0') {
            setOwners(game, QString::fromLatin1(start.board));
            game.POLOZENE = start.turn;
            game.HRAC1 = start.blue;
            game.HRAC2 = start.red;
        }
        match.start();
    }
    bool click(int point) { return match.clickPoint(point); }
    // Results are ignored on purpose, since some scripts contain clicks that change nothing, such
    // as the second 1 in "1 1 10 10 2".
    void click(const std::vector<int>& points)
    {
        for (int point : points)
            click(point);
    }
};

// An empty string gives no clicks at all. Without SkipEmptyParts it would give one empty part,
// which toInt turns into a click on point 0.
std::vector<int> points(const QString& clicks)
{
    std::vector<int> result;
    for (const QString& point : clicks.split(' ', Qt::SkipEmptyParts))
        result.push_back(point.toInt());
    return result;
}

// Every part of the game that a later click reads, but for where the last click fell: the next
// click sets that before it reads it.
QString describe(const Game& g)
{
    // Two games are compared as these strings, so a failure prints both states in full. A field
    // added to the game that later clicks depend on belongs here too, or the comparisons will miss
    // it.
    return QStringLiteral("%1 turn %2 blue %3 red %4 Z %5 Z2 %6 selected %7")
        .arg(owners(g))
        .arg(g.POLOZENE)
        .arg(g.HRAC1)
        .arg(g.HRAC2)
        .arg(g.Z)
        .arg(g.Z2)
        .arg(g.OZNACENE);
}

} // namespace

// Lets addColumn and QFETCH carry these types through QVariant. The macro has to stand at global
// scope, after the types are complete.
Q_DECLARE_METATYPE(Start)
Q_DECLARE_METATYPE(mlyn::TurnChange)
Q_DECLARE_METATYPE(mlyn::Outcome)
Q_DECLARE_METATYPE(mlyn::Match::Played)

class TestMatch : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs a slot once for each row added by the slot of the same name ending in _data, so
    // the two names must match exactly. A test that is not declared under private slots is not
    // run.
    void takeBack_data();
    void takeBack();
    void redo_data();
    void redo();
    void turnsRebuildTheMatch_data();
    void turnsRebuildTheMatch();
    void playRefuses_data();
    void playRefuses();
    void lastTurn_data();
    void lastTurn();
    void aMillThatBlocksWinsWithoutItsTake_data();
    void aMillThatBlocksWinsWithoutItsTake();
    void draws_data();
    void draws();
    void aTakeStartsTheCountAgain();
    void anEndHolds_data();
    void anEndHolds();
    void repeatable_data();
    void repeatable();
    void endings_data();
    void endings();
};

// Taking back returns to the latest start of a turn at which the asking player was to act. After
// "1 10 2 11" blue is to act again, so both 11 and 2 go and two clicks remain; after "1 10 2" red
// is to act, so 2 alone goes. Red cannot take back blue's opening, as red had no turn before it.
void TestMatch::takeBack_data()
{
    QTest::addColumn<Start>("start");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<int>("player");
    QTest::addColumn<int>("times");
    QTest::addColumn<int>("backTo"); // the game as it was after this many clicks; -1: no take back

    const int blue = Blue;
    const int red = Red;
    QTest::newRow("a selected stone goes back to the start of its turn")
        << Walk << "1" << blue << 1 << 0;
    // The fifth click closes 1 2 3 and the take is still owed, so the turn is not complete.
    // Undoing it removes the stone on 3 and leaves red's 11 in place, which is the game after four
    // clicks.
    QTest::newRow("a pending take goes back to before the mill")
        << NewGame << "1 10 2 11 3" << blue << 1 << 4;
    QTest::newRow("the other side's reply goes with the turn")
        << NewGame << "1 10 2 11" << blue << 1 << 2;
    QTest::newRow("while the other side is to act, the last turn alone")
        << NewGame << "1 10 2" << blue << 1 << 2;
    QTest::newRow("again and again back to the start") << NewGame << "1 10 2 11" << blue << 2 << 0;
    QTest::newRow("a mill and its take are one turn of the other side's")
        << NewGame << "1 10 2 11 3 10 12" << red << 1 << 6;
    // The second 1 falls on red's turn and the second 10 on blue's, both on occupied points.
    // Undoing 2 therefore leads to the game after three clicks, not to one of the idle clicks.
    QTest::newRow("clicks that change nothing are no turn")
        << NewGame << "1 1 10 10 2" << blue << 1 << 3;
    QTest::newRow("moves, back over a whole round") << Walk << "1 2 4 5 2 3" << blue << 1 << 4;
    QTest::newRow("the other side's opening turn is not taken back alone")
        << NewGame << "1" << red << 1 << -1;
    QTest::newRow("nothing to take back at the start") << NewGame << "" << blue << 1 << -1;
}

void TestMatch::takeBack()
{
    QFETCH(Start, start);
    QFETCH(QString, clicks);
    QFETCH(int, player);
    QFETCH(int, times);
    QFETCH(int, backTo);
    const std::vector<int> all = points(clicks);
    Recorded played(start);
    played.click(all);
    const QString before = describe(played.game);
    for (int i = 0; i < times; ++i) {
        // The question is put before the action, because takeBack changes the answer. Both must
        // agree on every round, including the refusals.
        QCOMPARE(played.match.canTakeBack(player), backTo >= 0);
        QCOMPARE(played.match.takeBack(player), backTo >= 0);
    }
    // A refused take back must leave the game exactly as it was.
    if (backTo < 0) {
        QCOMPARE(describe(played.game), before);
        return;
    }
    // The expected game is played afresh from the first backTo clicks, so the comparison covers
    // the counters and pending selections as well as the stones. Rows that reach this point need
    // backTo below the number of clicks, because the click that follows is played on both games.
    Recorded expected(start);
    expected.click(std::vector<int>(all.begin(), all.begin() + backTo));
    QCOMPARE(describe(played.game), describe(expected.game));
    QCOMPARE(played.match.turns(), expected.match.turns());
    // The game goes on from there as the one that never went further.
    played.click(all[std::size_t(backTo)]);
    expected.click(all[std::size_t(backTo)]);
    QCOMPARE(describe(played.game), describe(expected.game));
}

// One redo for blue goes forward to blue's next turn, here two turns at a time. Two take backs
// leave "1 10"; the first redo brings 2 and 11, the second 4 and 13.
void TestMatch::redo_data()
{
    QTest::addColumn<int>("backs");
    QTest::addColumn<QString>("between"); // clicks after taking back
    QTest::addColumn<int>("redos");
    QTest::addColumn<int>("at"); // the game as it was after this many of the clicks 1 10 2 11 4 13
    QTest::addColumn<bool>("more"); // left to redo
    QTest::newRow("redo undoes a take back") << 1 << "" << 1 << 6 << false;
    QTest::newRow("back twice, forward twice") << 2 << "" << 2 << 6 << false;
    QTest::newRow("back twice, forward once") << 2 << "" << 1 << 4 << true;
    // Playing 2 and 11 again matches the turns waiting to be redone, so these are used up and 4
    // and 13 stay available. A different turn, such as 5, drops the whole list.
    QTest::newRow("the turns taken back made again keep the rest")
        << 2 << "2 11" << 1 << 6 << false;
    QTest::newRow("another turn forgets them") << 1 << "5" << 0 << -1 << false;
    QTest::newRow("a new game forgets them") << 1 << "new" << 0 << -1 << false;
}

void TestMatch::redo()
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
        QVERIFY(game.match.takeBack(Blue));
    // Restarting the match alone is enough here: its list of undone turns is what the row checks,
    // and the comparison of games is skipped for it.
    if (between == QLatin1String("new"))
        game.match.start();
    else
        game.click(points(between));
    for (int i = 0; i < redos; ++i)
        QVERIFY(game.match.redo(Blue));
    QCOMPARE(game.match.canRedo(), more);
    if (!more)
        QVERIFY(!game.match.redo(Blue));
    // With -1 the game has left the six clicks, so no prefix of them could serve as the expected
    // game.
    if (at < 0)
        return;
    Recorded expected;
    expected.click(std::vector<int>(all.begin(), all.begin() + at));
    QCOMPARE(describe(game.game), describe(expected.game));
    QCOMPARE(game.match.turns(), expected.match.turns());
    // The match goes on from there as if the turns had never been taken back.
    QVERIFY(game.match.takeBack(Blue));
    QVERIFY(expected.match.takeBack(Blue));
    QCOMPARE(describe(game.game), describe(expected.game));
}

// In the first row ten clicks make nine turns, since 3 and the take of 10 are one turn. Three
// taken back leave six and three.
void TestMatch::turnsRebuildTheMatch_data()
{
    QTest::addColumn<Start>("start");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<int>("backs"); // complete turns taken back
    QTest::addColumn<int>("turns"); // left, then taken back
    QTest::addColumn<int>("undone");
    QTest::addColumn<Outcome>("end"); // once every turn is played again

    // Blue closes a mill on 1 2 3 and takes 10, then both place on.
    QTest::newRow("a game going on, turns taken back")
        << NewGame << "1 10 2 11 3 10 4 13 5 14" << 3 << 6 << 3 << Outcome{};
    QTest::newRow("a won game, nothing taken back")
        << MillThatBlocks << "8 5" << 0 << 1 << 0 << Outcome{Red, Ending::NoMove};
    QTest::newRow("a won game, its last turn taken back")
        << MillThatBlocks << "8 5" << 1 << 0 << 1 << Outcome{Red, Ending::NoMove};
}

// A game kept as its turns and those taken back comes back whole: the same state, the same
// outcome, the same take back and the same redo.
void TestMatch::turnsRebuildTheMatch()
{
    QFETCH(Start, start);
    QFETCH(QString, clicks);
    QFETCH(int, backs);
    QFETCH(int, turns);
    QFETCH(int, undone);
    QFETCH(Outcome, end);
    Recorded game(start);
    game.click(points(clicks));
    // Counts complete turns of either side, unlike takeBack, which goes back to a turn of the
    // given player.
    game.match.takeBackTurns(std::size_t(backs));
    const std::vector<TurnChange> kept = game.match.turns();
    const std::vector<TurnChange> later = game.match.undoneTurns();
    QCOMPARE(int(kept.size()), turns);
    QCOMPARE(int(later.size()), undone);

    // The undone turns are played after the kept ones and then taken back by number. This works
    // because undoneTurns lists them in the order of play, the earliest first.
    Recorded rebuilt(start);
    for (const std::vector<TurnChange>* list : {&kept, &later}) {
        for (const TurnChange& turn : *list)
            QCOMPARE(rebuilt.match.play(turn), Match::Played::Made);
    }
    rebuilt.match.takeBackTurns(later.size());
    QCOMPARE(describe(rebuilt.game), describe(game.game));
    QCOMPARE(rebuilt.match.turns(), kept);
    QCOMPARE(rebuilt.match.undoneTurns(), later);
    QCOMPARE(rebuilt.match.outcome(), game.match.outcome());
    // A redo can bring back more than one turn, so both matches are run forward until nothing is
    // left instead of a counted number of times.
    for (Recorded* g : {&game, &rebuilt}) {
        while (g->match.canRedo())
            QVERIFY(g->match.redo(Blue));
    }
    QCOMPARE(describe(rebuilt.game), describe(game.game));
    QCOMPARE(rebuilt.match.turns(), game.match.turns());
    QCOMPARE(int(rebuilt.match.turns().size()), turns + undone);
    // Checked against the row and not just against the other match, so that both being wrong in
    // the same way would still fail.
    QCOMPARE(rebuilt.match.outcome(), end);
}

// Each turn is given whole, as player, from, to and taken. Illegal covers turns the rules forbid;
// the two other refusals tell a caller that a mill was closed without naming its take, or that the
// match had already ended.
void TestMatch::playRefuses_data()
{
    QTest::addColumn<Start>("start");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<TurnChange>("turn");
    QTest::addColumn<Match::Played>("played");
    const Match::Played illegal = Match::Played::Illegal;
    // Blue to act, stones on 1 (blue) and 10 (red), blue's mill 2 3 ready to close on 1.
    const QString ready = QStringLiteral("2 10 3 11");
    QTest::newRow("the other side's turn")
        << NewGame << ready << TurnChange{Red, 0, 4, 0} << illegal;
    QTest::newRow("onto a stone") << NewGame << ready << TurnChange{Blue, 0, 10, 0} << illegal;
    QTest::newRow("a move while placing")
        << NewGame << ready << TurnChange{Blue, 2, 4, 0} << illegal;
    QTest::newRow("a take without a mill")
        << NewGame << ready << TurnChange{Blue, 0, 4, 10} << illegal;
    QTest::newRow("a mill without its take")
        << NewGame << ready << TurnChange{Blue, 0, 1, 0} << Match::Played::TakeMissing;
    QTest::newRow("a point off the board")
        << NewGame << ready << TurnChange{Blue, 0, 25, 0} << illegal;
    // The extra click closes 1 2 3 and leaves the take owed. play expects a complete turn, so the
    // remaining half of one is refused even though a click on 10 would finish it.
    QTest::newRow("the take alone, in the middle of the turn")
        << NewGame << ready + " 1" << TurnChange{Blue, 0, 0, 10} << illegal;
    QTest::newRow("a take after a mill that wins at once")
        << MillThatBlocks << "" << TurnChange{Red, 8, 5, 2} << illegal;
    // The end is reported ahead of any fault in the turn itself: this one has no destination, yet
    // the answer is AfterTheEnd and not Illegal.
    QTest::newRow("that take as a turn of its own after the end")
        << MillThatBlocks << "8 5" << TurnChange{Red, 0, 0, 2} << Match::Played::AfterTheEnd;
}

void TestMatch::playRefuses()
{
    QFETCH(Start, start);
    QFETCH(QString, clicks);
    QFETCH(TurnChange, turn);
    QFETCH(Match::Played, played);
    Recorded game(start);
    game.click(points(clicks));
    // A refusal may depend on the last part of a turn, as with a missing take. The state and the
    // turn list are saved to show that no part of the refused turn remains.
    const QString before = describe(game.game);
    const std::vector<TurnChange> turns = game.match.turns();
    QCOMPARE(game.match.play(turn), played);
    QCOMPARE(describe(game.game), before);
    QCOMPARE(game.match.turns(), turns);
}

void TestMatch::lastTurn_data()
{
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<TurnChange>("turn");
    QTest::newRow("a placement") << "1 10" << TurnChange{Red, 0, 10, 0};
    QTest::newRow("a placement that takes") << "1 10 2 11 3 10" << TurnChange{Blue, 0, 3, 10};
    QTest::newRow("a turn in progress is not yet one")
        << "1 10 2 11 3" << TurnChange{Red, 0, 11, 0};
}

void TestMatch::lastTurn()
{
    QFETCH(QString, clicks);
    QFETCH(TurnChange, turn);
    Recorded game;
    game.click(points(clicks));
    // Compared as an optional, so a match without a last turn fails the test instead of being
    // dereferenced.
    QCOMPARE(game.match.lastTurn(), std::optional<TurnChange>(turn));

    // Stones already standing at the start are not turns, so a match begun in the moving phase has
    // no last turn yet. After two turns of the walk it is red's move from 4 to 5, with a from that
    // is not 0.
    Recorded moving(Walk);
    QVERIFY(!moving.match.lastTurn());
    moving.click(walkClicks(2));
    QCOMPARE(moving.match.lastTurn(), std::optional<TurnChange>(TurnChange{Red, 4, 5, 0}));
}

void TestMatch::aMillThatBlocksWinsWithoutItsTake_data()
{
    QTest::addColumn<bool>("played"); // through play, else by clicks
    QTest::newRow("clicked") << false;
    QTest::newRow("played") << true;
}

// The mill's take is owed, but the other side is left without a move: the game is won there, and
// the take that could free a stone never comes.
void TestMatch::aMillThatBlocksWinsWithoutItsTake()
{
    // Both ways in must agree. play accepts this mill with taken 0, which it would refuse as
    // TakeMissing if blue still had a move.
    QFETCH(bool, played);
    Recorded game(MillThatBlocks);
    const TurnChange move{Red, 8, 5, 0};
    if (played)
        QCOMPARE(game.match.play(move), Match::Played::Made);
    else
        game.click(clicksOf(move));
    QCOMPARE(game.match.turns(), std::vector<TurnChange>{move});
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(game.match.outcome(), (Outcome{Red, Ending::NoMove}));
    QCOMPARE(game.match.status(), Message::RedWins);
    const QString won = describe(game.game);
    QVERIFY(!game.click(2));
    QCOMPARE(describe(game.game), won);
    QCOMPARE(owners(game.game), compact("bbr rrr ... r.. ..r ... ... brb"));
}

// A position needs at least four turns to come back, as both sides must move away and return. The
// third time on turn 8 therefore counts the start as the first.
void TestMatch::draws_data()
{
    QTest::addColumn<int>("turns");
    QTest::addColumn<bool>("shuffle");
    QTest::addColumn<Outcome>("outcome");
    QTest::newRow("twice the same position is no draw") << 7 << true << Outcome{};
    QTest::newRow("the third time is") << 8 << true << Outcome{Empty, Ending::Repetition};
    QTest::newRow("99 turns without a mill") << 99 << false << Outcome{};
    QTest::newRow("100 turns without a mill") << 100 << false << Outcome{Empty, Ending::NoMill};
}

// All turns but the last are played first, to show that the draw comes with that turn and not
// earlier. Blue opens the walk, so an odd number of turns ends with blue's, and the side that made
// the last turn takes it back.
void TestMatch::draws()
{
    QFETCH(int, turns);
    QFETCH(bool, shuffle);
    QFETCH(Outcome, outcome);
    Recorded game(Walk);
    const std::vector<int> clicks = walkClicks(turns, shuffle);
    game.click(std::vector<int>(clicks.begin(), clicks.end() - 2));
    QCOMPARE(game.match.outcome(), Outcome{});
    game.click(std::vector<int>(clicks.end() - 2, clicks.end()));
    QCOMPARE(game.match.outcome(), outcome);
    // Taking the turn back takes the draw back with it.
    QVERIFY(game.match.takeBack(turns % 2 ? Blue : Red));
    QCOMPARE(game.match.outcome(), Outcome{});
}

void TestMatch::aTakeStartsTheCountAgain()
{
    // Red's stone lost on the 21st turn stands for a take.
    Recorded game(WalkWithAStoneToLose);
    // 121 turns are 242 clicks. The first 40 are 20 turns, the next two are the turn with the
    // loss, and turns 22 to 120 bring the count to 99, so turn 121 makes the draw. The walk must
    // not repeat a position three times on the way, or the match would end too soon.
    const std::vector<int> clicks = walkClicks(121);
    game.click(std::vector<int>(clicks.begin(), clicks.begin() + 40));
    // Lowered between two turns, so the match finds fewer red stones when blue's next turn
    // completes and sets its count to 0. Red still has three, which keeps the game from being won.
    --game.game.HRAC2;
    game.click(std::vector<int>(clicks.begin() + 40, clicks.begin() + 42));
    QCOMPARE(game.match.turnsWithoutMill(), 0);
    game.click(std::vector<int>(clicks.begin() + 42, clicks.end() - 2));
    QCOMPARE(game.match.outcome(), Outcome{});
    QCOMPARE(game.match.turnsWithoutMill(), TurnsWithoutMill - 1);
    game.click(std::vector<int>(clicks.end() - 2, clicks.end()));
    QCOMPARE(game.match.outcome(), (Outcome{Empty, Ending::NoMill}));
}

// The rows cover draws and wins, and ends reached by a placement, by a move and by a mill whose
// take is not made.
void TestMatch::anEndHolds_data()
{
    QTest::addColumn<Start>("start");
    QTest::addColumn<std::vector<int>>("clicks");
    QTest::addColumn<Outcome>("end");
    QTest::newRow("a third repetition")
        << Walk << walkClicks(8, true) << Outcome{Empty, Ending::Repetition};
    QTest::newRow("100 turns without a mill")
        << Walk << walkClicks(100) << Outcome{Empty, Ending::NoMill};
    QTest::newRow("a win by blocking")
        << RedBlocksItself << points("23") << Outcome{Blue, Ending::NoMove};
    QTest::newRow("a mill that wins at once")
        << MillThatBlocks << points("8 5") << Outcome{Red, Ending::NoMove};
}

// Decided once, the end stands until a turn is taken back; played again, the game ends again.
void TestMatch::anEndHolds()
{
    QFETCH(Start, start);
    QFETCH(std::vector<int>, clicks);
    QFETCH(Outcome, end);
    Recorded game(start);
    game.click(clicks);
    QCOMPARE(game.match.outcome(), end);
    const std::vector<TurnChange> turns = game.match.turns();
    const QString over = describe(game.game);
    // Every point is tried, so neither a stone of the side to act nor an empty point can be used
    // to carry on.
    for (int p = 1; p <= PointCount; ++p)
        QVERIFY2(!game.click(p), qPrintable(QString::number(p)));
    QCOMPARE(describe(game.game), over);
    QCOMPARE(game.match.outcome(), end);

    const TurnChange last = turns.back();
    QCOMPARE(game.match.play(last), Match::Played::AfterTheEnd);
    QVERIFY(game.match.takeBack(last.player));
    QCOMPARE(game.match.outcome(), Outcome{});
    QCOMPARE(game.match.play(last), Match::Played::Made);
    QCOMPARE(game.match.outcome(), end);

    // Two of the rows have a single turn, so asking for two must stop at the start of the match.
    game.match.takeBackTurns(2);
    QVERIFY(!game.match.over());
    // The side that did not make the last turn would be next to act, so redoing for that side runs
    // through both turns. Asking for the last player could stop one turn short.
    QVERIFY(game.match.redo(last.player == Blue ? Red : Blue));
    QVERIFY(!game.match.canRedo());
    QCOMPARE(game.match.turns(), turns);
    QCOMPARE(describe(game.game), over);
    QCOMPARE(game.match.outcome(), end);
}

void TestMatch::repeatable_data()
{
    QTest::addColumn<Start>("start");
    QTest::addColumn<int>("turnsBefore"); // then a take, then
    QTest::addColumn<int>("turnsAfter");
    QTest::addColumn<int>("states");
    QTest::newRow("while placing none can come back") << NewGame << 0 << 3 << 0;
    // The start itself counts: one position before the six turns and one after each of them make
    // seven.
    QTest::newRow("every turn start since the stones began to move")
        << WalkWithAStoneToLose << 0 << 6 << 7;
    // The stone is lost during the fifth turn. The positions after the fifth and sixth turns
    // remain, and the five before them can never recur with fewer stones on the board.
    QTest::newRow("none from before a take") << WalkWithAStoneToLose << 4 << 2 << 2;
}

void TestMatch::repeatable()
{
    QFETCH(Start, start);
    QFETCH(int, turnsBefore);
    QFETCH(int, turnsAfter);
    QFETCH(int, states);
    Recorded game(start);
    if (*start.board == '\0') {
        game.click(points(QStringLiteral("1 2 3")));
    } else {
        const std::vector<int> clicks = walkClicks(turnsBefore + turnsAfter);
        // Each turn of the walk is two clicks, so the split has to fall on an even index. An odd
        // one would leave a stone selected when the count is changed.
        game.click(std::vector<int>(clicks.begin(), clicks.begin() + 2 * turnsBefore));
        if (turnsBefore > 0)
            --game.game.HRAC2;
        game.click(std::vector<int>(clicks.begin() + 2 * turnsBefore, clicks.end()));
    }
    const std::vector<GameState> since = game.match.repeatable();
    QCOMPARE(int(since.size()), states);
    // The newest state is last and is the present one. The oldest must have as many red stones as
    // now, which shows that nothing from before the take was kept.
    if (!since.empty()) {
        QCOMPARE(since.back().POLOZENE, game.game.POLOZENE);
        QCOMPARE(since.front().HRAC2, game.game.HRAC2);
    }
}

void TestMatch::endings_data()
{
    QTest::addColumn<Start>("start");
    QTest::addColumn<QString>("clicks"); // none: the start itself is judged
    QTest::addColumn<bool>("noLines");   // every point cut off from its neighbours
    QTest::addColumn<Outcome>("outcome");

    // Blue moves from 15 to 3, closes 1 2 3 and takes 22. Red drops from three stones to two.
    QTest::newRow("a take that leaves two stones")
        << Start{"bb. .b. ... ... ..b ... .r. rr.", 19, 4, 3} << "15 3 22" << false
        << Outcome{Blue, Ending::FewerThanThree};
    QTest::newRow("a start with two stones left")
        << Start{"bbb .b. ... ... ... ... .r. .r.", 20, 4, 2} << "" << false
        << Outcome{Blue, Ending::FewerThanThree};
    // Red has just placed, so blue is next to act, yet red loses at once. Being blocked is judged
    // for both sides after a turn, not just for the one to move.
    QTest::newRow("red blocked by its own ninth stone")
        << RedBlocksItself << "23" << false << Outcome{Blue, Ending::NoMove};
    // Blue's ninth stone goes to 21 and leaves blue with none in hand and no move. Red's stone
    // still to be placed does not delay the end.
    QTest::newRow("blue blocked with a red stone in hand")
        << Start{"brb brb ... br. rrb ... br. rbr", 16, 9, 9} << "21" << false
        << Outcome{Red, Ending::NoMove};
    // On a connected board one side can always move; a board file can cut the lines.
    QTest::newRow("both blocked: the game is blue's")
        << Walk << "" << true << Outcome{Blue, Ending::BothBlocked};
    QTest::newRow("a game going on") << Walk << "1 2" << false << Outcome{};
}

void TestMatch::endings()
{
    QFETCH(Start, start);
    QFETCH(QString, clicks);
    QFETCH(bool, noLines);
    QFETCH(Outcome, outcome);
    Recorded game(start);
    // The constructor has already started the match on the connected board, so it must be started
    // again after the lines are removed for the cut board to be judged. The loop takes each point
    // by reference, or it would clear copies.
    if (noLines) {
        for (POLICKO& point : game.game.A)
            point.KAM = {};
        game.match.start();
    }
    // With no clicks this does nothing, and the outcome is the one found when the match was
    // started.
    game.click(points(clicks));
    QCOMPARE(game.match.outcome(), outcome);
}

// Supplies main with the application object. The moc output is included below it because a class
// with Q_OBJECT defined in a .cpp needs its generated code in the same file, after the class.
QTEST_MAIN(TestMatch)
#include "tst_match.moc"
