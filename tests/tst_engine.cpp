#include "endgame/endgametables.h"
#include "engine.h"
#include "evaluation.h"
#include "match.h"
#include "movegenerator.h"
#include "nullview.h"
#include "scores.h"

#include <QtTest>
#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <thread>
#include <tuple>

using namespace mlyn;
using namespace testing;

namespace {

// Boards that differ from the shipped one where the rules could go wrong.
enum class Shape { Standard, Shuffled, OneWay, FourInLine, SharedCell, AllAtOnce, Circles };

Board shuffled(const Board& a, std::uint32_t seed)
{
    std::array<int, PointCount + 1> to{};
    std::iota(to.begin(), to.end(), 0);
    std::mt19937 random(seed);
    std::shuffle(to.begin() + 1, to.end(), random);
    Board b = a;
    for (int p = 1; p <= PointCount; ++p) {
        b[to[p]] = a[p];
        for (std::int32_t& n : b[to[p]].KAM)
            n = to[n];
    }
    return b;
}

void dropNeighbour(Board& b, int p, int n)
{
    for (std::int32_t& k : b[p].KAM) {
        if (k == n)
            k = 0;
    }
}

Board boardOf(Shape shape)
{
    Board b = standardBoard();
    if (shape == Shape::Circles) {
        // Ways in one direction only: 1 2 3 and 22 23 24 go round in circles, 10 and 20 lead to
        // 21, which leads nowhere; no other point leads anywhere.
        for (int p = 1; p <= PointCount; ++p)
            b[p].KAM = {};
        for (auto [from, to] :
             {std::pair{1, 2}, {2, 3}, {3, 1}, {22, 23}, {23, 24}, {24, 22}, {10, 21}, {20, 21}})
            b[from].KAM[0] = to;
        return b;
    }
    if (shape == Shape::Shuffled)
        return shuffled(b, 7);
    if (shape == Shape::OneWay || shape == Shape::AllAtOnce) {
        // 5 no longer leads to 8 nor 11 to 19, though 8 still leads to 5 and 19 to 11.
        dropNeighbour(b, 5, 8);
        dropNeighbour(b, 11, 19);
        dropNeighbour(b, 23, 24);
    }
    if (shape == Shape::FourInLine || shape == Shape::AllAtOnce)
        b[13].RIADOK = b[10].RIADOK; // 10 11 12 13 share a line; 14 15 hold no mill
    if (shape == Shape::SharedCell || shape == Shape::AllAtOnce) {
        b[9].X = 300; // 8 and 9 share a cell: clicks reach 9 only
        b[2].Y = 100; // 2 and 5 share one too: 5 wins it
    }
    if (shape == Shape::AllAtOnce)
        return shuffled(b, 11);
    return b;
}

bool pending(const Game& g) { return !g.OZNACENE && g.JEMLYN(g.Z) != 0; }

// What a turn leaves behind, as far as the rest of the game can tell.
struct State {
    QString owners;
    int blue = 0;
    int red = 0;
    int turn = 0;
    bool pending = false;
    int winner = Empty;

    auto tie() const { return std::tie(owners, blue, red, turn, pending, winner); }
    bool operator<(const State& o) const { return tie() < o.tie(); }
    bool operator==(const State& o) const { return tie() == o.tie(); }
};

State stateOf(const Game& g)
{
    return {owners(g), g.HRAC1, g.HRAC2, g.POLOZENE, pending(g), g.winner()};
}

QString describe(const State& s)
{
    return QStringLiteral("%1 %2/%3 turn %4%5 winner %6")
        .arg(s.owners)
        .arg(s.blue)
        .arg(s.red)
        .arg(s.turn)
        .arg(s.pending ? " pending" : "")
        .arg(s.winner);
}

// Everything the next clicks depend on: Z only counts while no stone is selected, as a click
// with a stone selected overwrites it first.
using Step = std::tuple<PointSet, PointSet, bool, int, int, int, int, int>;

Step stepOf(const Game& g)
{
    PointSet blue = 0;
    PointSet red = 0;
    for (int p = 1; p <= PointCount; ++p) {
        blue |= g.A[p].HRAC == Blue ? bitOf(p) : 0;
        red |= g.A[p].HRAC == Red ? bitOf(p) : 0;
    }
    return {blue, red, g.OZNACENE, g.Z2, g.OZNACENE ? 0 : g.Z, g.POLOZENE, g.HRAC1, g.HRAC2};
}

void click(Game& g, int point) { g.click(g.A[point].X, g.A[point].Y); }

// Every complete turn that up to three clicks at the points' centres make, by where it ends,
// with one click sequence for each.
std::map<State, std::vector<int>> turnsByClicking(const Game& game)
{
    std::map<State, std::vector<int>> turns;
    if (game.winner() != Empty)
        return turns;
    NullView view;
    const int me = game.toAct();
    std::vector<int> clicks;
    // A step already tried with as many clicks left or more has nothing new to show.
    std::map<Step, std::size_t> tried;
    auto explore = [&](auto&& self, const Game& from) -> void {
        const Step before = stepOf(from);
        for (int p = 1; p <= PointCount; ++p) {
            Game g(from, view);
            click(g, p);
            clicks.push_back(p);
            if (g.winner() != Empty || g.toAct() != me) {
                turns.emplace(stateOf(g), clicks);
            } else if (const Step after = stepOf(g); after != before && clicks.size() < 3) {
                auto [it, fresh] = tried.emplace(after, clicks.size());
                if (fresh || it->second > clicks.size()) {
                    it->second = clicks.size();
                    self(self, g);
                }
            }
            clicks.pop_back();
        }
    };
    explore(explore, game);
    return turns;
}

// Plays the engine's clicks on a copy; the turn must end on the last click and not before.
std::optional<State> playTurn(const Game& game, const std::vector<int>& clicks, QString& why)
{
    NullView view;
    Game g(game, view);
    const int me = game.toAct();
    for (std::size_t i = 0; i < clicks.size(); ++i) {
        if (clicks[i] < 1 || clicks[i] > PointCount) {
            why = QStringLiteral("click at %1").arg(clicks[i]);
            return std::nullopt;
        }
        click(g, clicks[i]);
        const bool over = g.winner() != Empty || g.toAct() != me;
        if (over != (i + 1 == clicks.size())) {
            why = QStringLiteral("turn %1 after click %2 of %3")
                      .arg(over ? "over" : "not over")
                      .arg(i + 1)
                      .arg(clicks.size());
            return std::nullopt;
        }
    }
    return stateOf(g);
}

// The engine's turns against the clicks' for one game; an empty string when they agree.
QString disagreement(const Game& game)
{
    const auto byClicking = turnsByClicking(game);
    const auto listed = legalTurns(game);
    std::set<State> reached;
    for (const auto& clicks : listed) {
        QString why;
        const auto s = playTurn(game, clicks, why);
        if (!s)
            return why;
        if (!reached.insert(*s).second)
            return QStringLiteral("two turns reach ") + describe(*s);
    }
    for (const auto& [s, clicks] : byClicking) {
        if (!reached.count(s))
            return QStringLiteral("engine misses ") + describe(s);
    }
    for (const State& s : reached) {
        if (!byClicking.count(s))
            return QStringLiteral("clicks cannot reach ") + describe(s);
    }
    return {};
}

// The engine's own idea of where each turn leads against the game's, for positions between
// turns.
QString predictionError(const Game& game)
{
    const MoveGenerator rules(game.A);
    const GamePosition start = rules.positionOf(game);
    if (!start.valid || start.pending || game.winner() != Empty)
        return {};
    std::array<Turn, MaxTurns> turns;
    const int n = rules.generate(start.position, turns.data());
    const auto listed = legalTurns(game);
    if (static_cast<std::size_t>(n) != listed.size())
        return QStringLiteral("generate and legalTurns differ");
    NullView view;
    for (int i = 0; i < n; ++i) {
        const Position child = rules.play(start.position, turns[i]);
        if (child.key != rules.hash(child))
            return QStringLiteral("key not kept up to date");
        Game g(game, view);
        for (int p : listed[i])
            click(g, p);
        const GamePosition after = rules.positionOf(g);
        const Position& a = after.position;
        // A mill that wins at once leaves its removal pending, but nothing follows a win.
        if (!after.valid || (after.pending && g.winner() == Empty) || a.stones != child.stones ||
            a.count != child.count || rules.winner(child) != g.winner() ||
            (g.winner() == Empty && (a.side != child.side || a.placing() != child.placing())))
            return QStringLiteral("turn %1 leads elsewhere").arg(i);
    }
    return {};
}

std::uint64_t perftByClicking(const Game& game, int depth)
{
    if (depth == 0)
        return 1;
    const auto turns = turnsByClicking(game);
    if (depth == 1)
        return turns.size();
    NullView view;
    std::uint64_t sum = 0;
    for (const auto& [s, clicks] : turns) {
        Game g(game, view);
        for (int p : clicks)
            click(g, p);
        sum += perftByClicking(g, depth - 1);
    }
    return sum;
}

// Games of random turns found by clicking, with a look at each position on the way: between
// turns, with a removal pending, and with a stone selected.
template <typename Look>
void randomGames(const Board& board, int positions, std::uint32_t seed, Look look)
{
    std::mt19937 random(seed);
    NullView view;
    Game game(view);
    int seen = 0;
    while (seen < positions && !QTest::currentTestFailed()) {
        game.start(board);
        for (int turn = 0; turn < 100 && seen < positions && !QTest::currentTestFailed(); ++turn) {
            look(game);
            ++seen;
            // The turns listed have just been proven against the clicks, and are quicker found.
            const auto turns = legalTurns(game);
            if (turns.empty())
                break;
            // Taking more often than at random, so that games also end by taking.
            const std::size_t withTake = game.POLOZENE < Placements ? 2 : 3;
            std::vector<int> clicks = turns[random() % turns.size()];
            for (int tries = 0; tries < 3 && clicks.size() < withTake; ++tries)
                clicks = turns[random() % turns.size()];
            for (std::size_t i = 0; i < clicks.size(); ++i) {
                // Sometimes stop in the middle of the turn and look there too.
                if (i > 0 && random() % 4 == 0) {
                    look(game);
                    ++seen;
                }
                click(game, clicks[i]);
            }
        }
    }
}

// MLYN_AGREEMENT_POSITIONS sets the positions per board, for a longer run than CI's.
int positionsWanted(int fallback)
{
    const int n = qEnvironmentVariableIntValue("MLYN_AGREEMENT_POSITIONS");
    return n > 0 ? n : fallback;
}

Game gameAt(View& view, const Board& board, const char* stones, int turn, int blue, int red)
{
    Game g(view);
    g.start(board);
    setOwners(g, QString::fromLatin1(stones));
    g.POLOZENE = turn;
    g.HRAC1 = blue;
    g.HRAC2 = red;
    return g;
}

SearchLimits depthLimits(Level level, int depth)
{
    SearchLimits l = limitsAtDepth(level, depth);
    // A search gone astray fails its test in half a minute instead of an hour.
    l.time = std::chrono::seconds(30);
    return l;
}

// Red to act. Its best turn at depth 4, 13 to 14, begins a round that blue's 7 to 8 and both
// turns back complete.
constexpr const char* RoundStart = "..b r.r b.. .r. r.b ... rr. bbb";
constexpr std::initializer_list<int> RoundClicks = {13, 14, 7, 8, 14, 13, 8, 7};

// The game at the start of the round, with a match that sees every click, as the window's does.
struct Round {
    NullView view;
    Game game = gameAt(view, standardBoard(), RoundStart, 26, 6, 6);
    Match match{game};

    Round() { match.start(); }
    void play(std::initializer_list<int> clicks)
    {
        for (int p : clicks)
            match.clickPoint(p);
    }
};

// What a state of the round becomes in the tests of the history the engine is told.
enum class Told { AsPlayed, ManyTimes, StoneFewer, Placing, OtherBoard };

} // namespace

class TestEngine : public QObject {
    Q_OBJECT
private slots:
    void turnsAgreeWithClicks_data();
    void turnsAgreeWithClicks();
    void turnsAgreeAtTheEdges_data();
    void turnsAgreeAtTheEdges();
    void perftAgreesWithClicks_data();
    void perftAgreesWithClicks();
    void nothingToDo();
    void findsTheTurn_data();
    void findsTheTurn();
    void seesTheTakePastItsDepth();
    void countsWhatTheEvaluationWeighs_data();
    void countsWhatTheEvaluationWeighs();
    void keepsItsTurnsAtFixedDepth_data();
    void keepsItsTurnsAtFixedDepth();
    void easyDiffersFromHard();
    void easySeesSomeMillsAndOverlooksOthers_data();
    void easySeesSomeMillsAndOverlooksOthers();
    void variesOnlyAmongNearEqualTurns_data();
    void variesOnlyAmongNearEqualTurns();
    void stopSetBeforehandStillAnswers();
    void oneTurnIsAnsweredWithoutSearch();
    void chosenTurnsAreLegal();
    void playsSolvedEndgamesExactly_data();
    void playsSolvedEndgamesExactly();
    void aReturnToThePastIsADraw_data();
    void aReturnToThePastIsADraw();
    void takenBackAndHintedLinesLeaveNoTrace();
};

void TestEngine::turnsAgreeWithClicks_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::newRow("standard board") << Shape::Standard;
    QTest::newRow("points numbered otherwise") << Shape::Shuffled;
    QTest::newRow("one-way neighbours") << Shape::OneWay;
    QTest::newRow("four points share a line id") << Shape::FourInLine;
    QTest::newRow("two points share a cell") << Shape::SharedCell;
    QTest::newRow("all of these at once") << Shape::AllAtOnce;
}

void TestEngine::turnsAgreeWithClicks()
{
    QFETCH(Shape, shape);
    const Board board = boardOf(shape);
    int compared = 0;
    std::map<QString, int> kinds;
    randomGames(board, positionsWanted(250), 1000 + static_cast<int>(shape), [&](const Game& g) {
        const QString error = disagreement(g) + predictionError(g);
        QVERIFY2(error.isEmpty(), qPrintable(describe(stateOf(g)) + ": " + error));
        ++compared;
        if (g.winner() != Empty)
            ++kinds[g.HRAC1 < 3 || g.HRAC2 < 3 ? "won by taking" : "won by blocking"];
        else if (pending(g))
            ++kinds["removal pending"];
        else if (g.OZNACENE)
            ++kinds["stone selected"];
        else
            ++kinds[g.POLOZENE < Placements ? "placing" : "moving"];
    });
    QString seen;
    for (const auto& [kind, n] : kinds)
        seen += QStringLiteral(" %1 %2,").arg(kind).arg(n);
    qInfo("%d positions compared:%s", compared, qPrintable(seen));
    for (const char* kind :
         {"placing", "moving", "removal pending", "stone selected", "won by taking"})
        QVERIFY2(kinds[kind] > 0, kind);
}

void TestEngine::turnsAgreeAtTheEdges_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<QString>("stones");
    QTest::addColumn<int>("turn");
    QTest::addColumn<int>("blue");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("winnerAfter"); // of at least one turn

    QTest::newRow("blue blocks red by moving")
        << Shape::Standard << "rrr b.. ... b.. ..b ... .b. b.b" << 19 << 6 << 3 << int(Blue);
    QTest::newRow("red blocks blue with its last stone to place")
        << Shape::Standard << "bbb ... ... r.. ..r .rr .r. rrr" << 17 << 3 << 9 << int(Red);
    QTest::newRow("a mill that blocks wins before its take")
        << Shape::Standard << "rrr b.b .b. b.. ..b ... ... b.." << 19 << 6 << 3 << int(Blue);
    QTest::newRow("both blocked: blue wins")
        << Shape::Circles << "rrr ... ... r.. ... ... .b. bbb" << 20 << 4 << 4 << int(Blue);
    QTest::newRow("a mill with nothing to take never ends")
        << Shape::Standard << "bb. ... ... ... ... ... ... ..." << 4 << 9 << 7 << int(Empty);
    QTest::newRow("the last placement closes a mill")
        << Shape::Standard << "bbr b.. rbr r.b .rb rr. r.b .rb" << 17 << 9 << 9 << int(Empty);
}

// The position, every position inside each of its turns, and every position after one.
void TestEngine::turnsAgreeAtTheEdges()
{
    QFETCH(Shape, shape);
    QFETCH(QString, stones);
    QFETCH(int, turn);
    QFETCH(int, blue);
    QFETCH(int, red);
    QFETCH(int, winnerAfter);
    NullView view;
    const Game start = gameAt(view, boardOf(shape), qPrintable(stones), turn, blue, red);
    QCOMPARE(start.winner(), int(Empty));
    QCOMPARE(disagreement(start) + predictionError(start), QString());
    bool winnerSeen = winnerAfter == Empty;
    for (const auto& clicks : legalTurns(start)) {
        Game g(start, view);
        for (int p : clicks) {
            click(g, p);
            const QString error = disagreement(g) + predictionError(g);
            QVERIFY2(error.isEmpty(), qPrintable(describe(stateOf(g)) + ": " + error));
        }
        winnerSeen = winnerSeen || g.winner() == winnerAfter;
    }
    QVERIFY(winnerSeen);
}

void TestEngine::perftAgreesWithClicks_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<QString>("stones");
    QTest::addColumn<int>("turn");
    QTest::addColumn<int>("blue");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("depth");
    QTest::addColumn<quint64>("expected"); // 0: only against the clicks
    const QString empty(PointCount, '.');
    QTest::newRow("new game") << Shape::Standard << empty << 0 << 9 << 9 << 3 << quint64(12144);
    QTest::newRow("placing near mills")
        << Shape::Standard << "bb. .r. ... bb. .rr ... r.. ..." << 8 << 9 << 9 << 2 << quint64(0);
    QTest::newRow("moving") << Shape::Standard << "bbr b.r .r. b.. rbb .r. br. ..b" << 19 << 8 << 6
                            << 3 << quint64(0);
    QTest::newRow("moving, odd board")
        << Shape::AllAtOnce << "bbr b.r .r. b.. rbb .r. br. ..b" << 20 << 8 << 6 << 3 << quint64(0);
}

void TestEngine::perftAgreesWithClicks()
{
    QFETCH(Shape, shape);
    QFETCH(QString, stones);
    QFETCH(int, turn);
    QFETCH(int, blue);
    QFETCH(int, red);
    QFETCH(int, depth);
    QFETCH(quint64, expected);
    NullView view;
    const Game g = gameAt(view, boardOf(shape), qPrintable(stones), turn, blue, red);
    const std::uint64_t byClicking = perftByClicking(g, depth);
    QCOMPARE(perft(g, depth), byClicking);
    if (expected)
        QCOMPARE(byClicking, expected);
}

void TestEngine::nothingToDo()
{
    Engine engine;
    NullView view;
    const SearchLimits limits = limitsFor(Level::Normal);
    Game noBoard(view);
    QVERIFY(engine.chooseMove(noBoard, limits).empty());

    // Red is down to two stones.
    const Game won = gameAt(view, standardBoard(), "bbb ... rr. ... ... ... ... b..", 20, 4, 2);
    QCOMPARE(won.winner(), int(Blue));
    QVERIFY(engine.chooseMove(won, limits).empty());
    QVERIFY(legalTurns(won).empty());

    // Counters that no play leads to.
    for (int turn : {-3, Placements}) {
        const Game odd =
            gameAt(view, standardBoard(), "bb. ... r.. ... ... ... ... ..r", turn, 9, 9);
        QVERIFY(engine.chooseMove(odd, limits).empty());
    }
    Game foreign = gameAt(view, standardBoard(), "bb. ... r.. ... ... ... ... ..r", 4, 9, 9);
    foreign.A[5].HRAC = 7;
    QVERIFY(engine.chooseMove(foreign, limits).empty());

    // Blue's mill finds no red stone to take, and the game cannot go on.
    Game stuck = gameAt(view, standardBoard(), "bb. ... ... ... ... ... ... ...", 4, 9, 7);
    // Placing on 3 would begin a turn that never ends.
    for (const auto& clicks : legalTurns(stuck))
        QVERIFY(clicks.front() != 3);
    click(stuck, 3);
    QVERIFY(pending(stuck));
    QVERIFY(engine.chooseMove(stuck, limits).empty());
}

void TestEngine::findsTheTurn_data()
{
    QTest::addColumn<QString>("stones");
    QTest::addColumn<int>("turn");
    QTest::addColumn<int>("blue");
    QTest::addColumn<int>("red");
    QTest::addColumn<QList<int>>("start"); // the clicks the turn must begin with
    // Red holds the other lines of blue's two stones, so no second threat can put the mill off.
    QTest::newRow("takes the mill while placing before it is blocked")
        << "bb. .r. ... r.. ... ... ... ..." << 4 << 9 << 9 << QList<int>{3};
    QTest::newRow("blocks the mill about to close")
        << "bb. ... r.. ... ... ... ..r ..b" << 5 << 9 << 9 << QList<int>{3};
    QTest::newRow("closes a mill by moving")
        << "bb. .r. r.. .br .rb ..r ... br." << 19 << 5 << 6 << QList<int>{15, 3};
}

void TestEngine::findsTheTurn()
{
    QFETCH(QString, stones);
    QFETCH(int, turn);
    QFETCH(int, blue);
    QFETCH(int, red);
    QFETCH(QList<int>, start);
    NullView view;
    const Game g = gameAt(view, standardBoard(), qPrintable(stones), turn, blue, red);
    Engine engine;
    // Hard also with a second thread sharing its table, which must not lead it astray.
    for (const auto& [level, threads] :
         {std::pair{Level::Normal, 1}, std::pair{Level::Hard, 1}, std::pair{Level::Hard, 2}}) {
        SearchLimits limits = depthLimits(level, 4);
        limits.threads = threads;
        const std::vector<int> clicks = engine.chooseMove(g, limits);
        QVERIFY(clicks.size() >= static_cast<std::size_t>(start.size()));
        QCOMPARE(QList<int>(clicks.begin(), clicks.begin() + start.size()), start);
    }
}

// Red moves 15 to 3 next and takes one of blue's three stones, which nothing blue can do stops:
// a search of one ply sees the lost game only if it plays the mill out past its depth.
void TestEngine::seesTheTakePastItsDepth()
{
    NullView view;
    const Game g = gameAt(view, standardBoard(), "rr. ... ..b ... ..r .b. ..b r..", 19, 3, 4);
    for (const bool quiescence : {true, false}) {
        Engine engine(EngineSettings{.quiescence = quiescence});
        QVERIFY(!engine.chooseMove(g, depthLimits(Level::Normal, 1)).empty());
        QCOMPARE(engine.lastSearch().score < -MateBound, quiescence);
    }
}

void TestEngine::countsWhatTheEvaluationWeighs_data()
{
    QTest::addColumn<QString>("stones");
    QTest::addColumn<int>("turn");
    QTest::addColumn<int>("blue");
    QTest::addColumn<int>("red");
    QTest::addColumn<QString>("counts"); // blue's, then red's
    // 3 can step to 15 and close 13 14 15.
    QTest::newRow("a threat from a stone of a mill")
        << "bbb ... r.. ... bb. ..r ... r.." << 19 << 5 << 3 << "mills 1 0, open 1 0, threats 1 0";
    QTest::newRow("the same threat from a stone outside a mill")
        << ".bb ... r.. ... bb. ..r ... r.." << 19 << 4 << 3 << "mills 0 0, open 2 0, threats 1 0";
    QTest::newRow("the other side stands in the point")
        << "bbb ... r.. ... bbr ..r ... ..." << 19 << 5 << 3 << "mills 1 0, open 0 0, threats 0 0";
    QTest::newRow("no steps while placing")
        << "bbb ... r.. ... bb. ..r ... r.." << 8 << 9 << 9 << "mills 1 0, open 1 0, threats 0 0";
}

void TestEngine::countsWhatTheEvaluationWeighs()
{
    QFETCH(QString, stones);
    QFETCH(int, turn);
    QFETCH(int, blue);
    QFETCH(int, red);
    QFETCH(QString, counts);
    NullView view;
    const Game g = gameAt(view, standardBoard(), qPrintable(stones), turn, blue, red);
    const MoveGenerator generator(g.A);
    const Evaluation evaluation(generator.topology());
    const EvaluationTerms e = evaluation.terms(generator.positionOf(g).position);
    QCOMPARE(QStringLiteral("mills %1 %2, open %3 %4, threats %5 %6")
                 .arg(e.mills[0])
                 .arg(e.mills[1])
                 .arg(e.open[0])
                 .arg(e.open[1])
                 .arg(e.threats[0])
                 .arg(e.threats[1]),
             counts);
}

// The turns that the engine chose once, searched to a fixed depth so that no clock can change
// them: a change meant to leave the search as it is (a split, a rename) keeps them all.
void TestEngine::keepsItsTurnsAtFixedDepth_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QList<int>>("chosen");
    QFile file(QStringLiteral(MLYN_FIXED_DEPTH_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const auto points = [](const QString& text) {
        QList<int> list;
        for (const QString& p : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            list.append(p.toInt());
        return list;
    };
    int row = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char('|'));
        QCOMPARE(parts.size(), 2);
        QTest::addRow("position %d", row++) << points(parts[0]) << points(parts[1]);
    }
    QVERIFY(row > 0);
}

void TestEngine::keepsItsTurnsAtFixedDepth()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QList<int>, chosen);
    NullView view;
    Game g(view);
    g.start(standardBoard());
    for (int p : clicks)
        click(g, p);
    const std::vector<int> move = Engine().chooseMove(g, limitsAtDepth(Level::Normal, 5));
    QCOMPARE(QList<int>(move.begin(), move.end()), chosen);
}

void TestEngine::easyDiffersFromHard()
{
    Engine engine;
    int differ = 0;
    int asked = 0;
    int replayed = 0;
    randomGames(standardBoard(), 24, 5, [&](const Game& g) {
        if (legalTurns(g).size() < 2)
            return;
        SearchLimits easy = limitsFor(Level::Easy);
        easy.seed = 42;
        // A fresh engine, as the game's history since the last take also counts.
        const std::vector<int> a = Engine().chooseMove(g, easy);
        ++asked;
        // The same seed, the same choice, however little time there is: on a slow machine too.
        SearchLimits rushed = easy;
        rushed.time = std::chrono::milliseconds(0);
        replayed += Engine().chooseMove(g, easy) == a && Engine().chooseMove(g, rushed) == a;
        differ += a != engine.chooseMove(g, depthLimits(Level::Hard, 4));
    });
    QVERIFY(differ > 0);
    QCOMPARE(replayed, asked);
}

void TestEngine::easySeesSomeMillsAndOverlooksOthers_data()
{
    QTest::addColumn<QString>("stones");
    QTest::addColumn<int>("turn");
    QTest::addColumn<int>("blue");
    QTest::addColumn<int>("red");
    QTest::addColumn<QList<int>>("start"); // the clicks the turn begins with when it sees it
    QTest::addColumn<bool>("always");
    QTest::newRow("its own mill while placing, always")
        << "bb. ... r.. ... ... ... ... ..r" << 4 << 9 << 9 << QList<int>{3} << true;
    QTest::newRow("a mill that wins at once, always")
        << "bb. ... ... ... ..b ... ... rrr" << 19 << 3 << 3 << QList<int>{15, 3} << true;
    QTest::newRow("its own mill while moving, now and then")
        << "bb. .r. r.. .br .rb ..r ... br." << 19 << 5 << 6 << QList<int>{15, 3} << false;
    QTest::newRow("the opponent's mill while placing, now and then")
        << "bb. ... r.. ... ... ... ..r ..b" << 5 << 9 << 9 << QList<int>{3} << false;
}

// The easy level plays like a beginner: a beginner never misses a mill that is plain to see,
// nor a win, but once stones move, or when the mill is the opponent's, sees only some.
void TestEngine::easySeesSomeMillsAndOverlooksOthers()
{
    QFETCH(QString, stones);
    QFETCH(int, turn);
    QFETCH(int, blue);
    QFETCH(int, red);
    QFETCH(QList<int>, start);
    QFETCH(bool, always);
    NullView view;
    const Game g = gameAt(view, standardBoard(), qPrintable(stones), turn, blue, red);
    Engine engine;
    constexpr int Seeds = 40;
    int seen = 0;
    for (int seed = 0; seed < Seeds; ++seed) {
        SearchLimits easy = limitsFor(Level::Easy);
        easy.seed = static_cast<std::uint64_t>(seed);
        const std::vector<int> clicks = engine.chooseMove(g, easy);
        QVERIFY(clicks.size() >= static_cast<std::size_t>(start.size()));
        seen += QList<int>(clicks.begin(), clicks.begin() + start.size()) == start;
    }
    if (always)
        QCOMPARE(seen, Seeds);
    else
        QVERIFY2(seen > 0 && seen < Seeds, qPrintable(QString::number(seen)));
}

void TestEngine::variesOnlyAmongNearEqualTurns_data()
{
    QTest::addColumn<QString>("stones");
    QTest::addColumn<int>("turn");
    QTest::addColumn<int>("blue");
    QTest::addColumn<int>("red");
    QTest::addColumn<QList<int>>("start"); // the clicks every turn begins with; none if it varies
    QTest::newRow("the first placement: many of one value")
        << "... ... ... ... ... ... ... ..." << 0 << 9 << 9 << QList<int>{};
    QTest::newRow("placing, blocks the mill about to close")
        << "bb. ... r.. ... ... ... ..r ..b" << 5 << 9 << 9 << QList<int>{3};
    QTest::newRow("placing, closes its mill before it is blocked")
        << "bb. .r. ... r.. ... ... ... ..." << 4 << 9 << 9 << QList<int>{3};
    QTest::newRow("moving, closes a mill that wins at once")
        << "bb. ... ... ... ..b ... ... rrr" << 19 << 3 << 3 << QList<int>{15, 3};
}

// Normal and hard draw from the seed among the turns of nearly one value, the same turn for the
// same seed, and never where one turn is clearly the best; a fixed depth gives one answer.
void TestEngine::variesOnlyAmongNearEqualTurns()
{
    QFETCH(QString, stones);
    QFETCH(int, turn);
    QFETCH(int, blue);
    QFETCH(int, red);
    QFETCH(QList<int>, start);
    NullView view;
    const Game g = gameAt(view, standardBoard(), qPrintable(stones), turn, blue, red);
    for (Level level : {Level::Normal, Level::Hard}) {
        std::set<std::vector<int>> varied;
        std::set<std::vector<int>> fixed;
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            SearchLimits limits = depthLimits(level, 4);
            limits.seed = seed;
            fixed.insert(Engine().chooseMove(g, limits));
            limits.vary = true;
            const std::vector<int> clicks = Engine().chooseMove(g, limits);
            QCOMPARE(Engine().chooseMove(g, limits), clicks);
            QVERIFY(clicks.size() >= static_cast<std::size_t>(start.size()));
            QCOMPARE(QList<int>(clicks.begin(), clicks.begin() + start.size()), start);
            varied.insert(clicks);
        }
        QCOMPARE(fixed.size(), std::size_t{1});
        if (start.isEmpty())
            QVERIFY2(varied.size() > 1, levelName(level));
    }
}

void TestEngine::stopSetBeforehandStillAnswers()
{
    NullView view;
    Game g(view);
    g.start(standardBoard());
    const std::atomic<bool> stop{true};
    const auto legal = legalTurns(g);
    for (Level level : {Level::Easy, Level::Hard}) {
        SearchLimits limits = limitsFor(level);
        limits.stop = &stop;
        Engine engine;
        const std::vector<int> clicks = engine.chooseMove(g, limits);
        QVERIFY(std::find(legal.begin(), legal.end(), clicks) != legal.end());
        QVERIFY(engine.lastSearch().nodes < 5000);
    }
}

void TestEngine::oneTurnIsAnsweredWithoutSearch()
{
    NullView view;
    // Red's 10 to 21 is its only turn.
    const Game g =
        gameAt(view, boardOf(Shape::Circles), "rrr ... ... r.. ... ... .b. bbb", 20, 4, 4);
    Engine engine;
    QCOMPARE(engine.chooseMove(g, limitsFor(Level::Hard)), (std::vector<int>{10, 21}));
    QCOMPARE(engine.lastSearch().nodes, std::uint64_t{0});
}

void TestEngine::chosenTurnsAreLegal()
{
    Engine engine;
    int asked = 0;
    for (Shape shape : {Shape::Standard, Shape::AllAtOnce}) {
        randomGames(boardOf(shape), positionsWanted(500) / 5, 77, [&](const Game& g) {
            const auto legal = legalTurns(g);
            SearchLimits limits = limitsFor(Level(asked % 3));
            limits.time = std::chrono::milliseconds(5);
            limits.threads = 1 + asked / 3 % 2;
            limits.seed = static_cast<std::uint64_t>(asked++);
            const std::vector<int> clicks = engine.chooseMove(g, limits);
            if (legal.empty())
                QVERIFY(clicks.empty());
            else
                QVERIFY2(std::find(legal.begin(), legal.end(), clicks) != legal.end(),
                         qPrintable(describe(stateOf(g))));
        });
    }
}

void TestEngine::playsSolvedEndgamesExactly_data()
{
    QTest::addColumn<int>("blueStones");
    QTest::addColumn<int>("redStones");
    QTest::newRow("three against three") << 3 << 3;
    // Their tables take the debug and sanitizer builds minutes to build.
#if defined(NDEBUG) && !defined(__SANITIZE_THREAD__)
    QTest::newRow("four against four") << 4 << 4;
    QTest::newRow("three against five") << 3 << 5;
#endif
}

// Where the tables know the value: a win is kept and shortened by one turn each move, a draw
// stays a draw, and a loss is put off as long as it can be.
void TestEngine::playsSolvedEndgamesExactly()
{
    QFETCH(int, blueStones);
    QFETCH(int, redStones);
    Engine engine;
    NullView view;
    std::mt19937 random(9);
    std::map<int, int> kinds;
    const SearchLimits hard = limitsFor(Level::Hard);
    // The first search near the end starts the tables; the test waits until they are built.
    const Game start = gameAt(view, standardBoard(), "bbb ... rrr ... ... ... ... ...", 19, 3, 3);
    engine.chooseMove(start, hard);
    const auto built = [&] {
        return engine.endgameTables() && engine.endgameTables()->solved(blueStones, redStones);
    };
    for (int waited = 0; !built() && waited < 6000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (int n = 0; n < 300 && !QTest::currentTestFailed(); ++n) {
        std::array<int, PointCount> points;
        std::iota(points.begin(), points.end(), 1);
        std::shuffle(points.begin(), points.end(), random);
        QString stones(PointCount, '.');
        for (int i = 0; i < blueStones + redStones; ++i)
            stones[points[i] - 1] = i < blueStones ? 'b' : 'r';
        const int turn = 19 + static_cast<int>(random() % 2);
        const Game g =
            gameAt(view, standardBoard(), qPrintable(stones), turn, blueStones, redStones);
        if (g.winner() != Empty || legalTurns(g).empty())
            continue;
        // A fresh seed each time: where the tables know, the level never varies.
        SearchLimits seeded = hard;
        seeded.seed = static_cast<std::uint64_t>(n + 1);
        const std::vector<int> clicks = engine.chooseMove(g, seeded);
        const EndgameTables* tables = engine.endgameTables();
        QVERIFY(tables && tables->solved(blueStones, redStones));
        const MoveGenerator rules(g.A);
        const Position before = rules.positionOf(g).position;
        const int me = before.side == 0 ? Blue : Red;
        const EndgameValue value = tables->probe(before.stones[0], before.stones[1], me);
        ++kinds[value.kind];
        Game after(g, view);
        for (int p : clicks)
            click(after, p);
        const QString where = stones + QStringLiteral(" turn %1").arg(turn);
        if (after.winner() != Empty) {
            QVERIFY2(after.winner() == me, qPrintable(where));
            QVERIFY2(value.kind == EndgameValue::Win && value.turns == 1, qPrintable(where));
            continue;
        }
        const Position next = rules.positionOf(after).position;
        const EndgameValue reply =
            tables->probe(next.stones[0], next.stones[1], me == Blue ? Red : Blue);
        const auto expected = value.kind == EndgameValue::Win    ? EndgameValue::Loss
                              : value.kind == EndgameValue::Loss ? EndgameValue::Win
                                                                 : EndgameValue::Draw;
        QVERIFY2(reply.kind == expected, qPrintable(where));
        if (expected != EndgameValue::Draw)
            QVERIFY2(reply.turns == value.turns - 1, qPrintable(where));
    }
    QVERIFY(kinds[EndgameValue::Win] > 0 && kinds[EndgameValue::Loss] > 0);
}

void TestEngine::aReturnToThePastIsADraw_data()
{
    QTest::addColumn<Told>("told");
    QTest::addColumn<bool>("counts");
    QTest::newRow("the round played") << Told::AsPlayed << true;
    QTest::newRow("the round told two hundred times over") << Told::ManyTimes << true;
    QTest::newRow("a state with a stone fewer cannot come back") << Told::StoneFewer << false;
    QTest::newRow("nor one of the placing phase") << Told::Placing << false;
    QTest::newRow("nor one on another board") << Told::OtherBoard << false;
}

// After the round, red's 13 to 14 would make a position of the game's past again: a draw, which
// red, being ahead, avoids, unless the states told are ones that cannot come back.
void TestEngine::aReturnToThePastIsADraw()
{
    QFETCH(Told, told);
    QFETCH(bool, counts);
    const SearchLimits limits = depthLimits(Level::Normal, 4);
    Round round;
    round.play(RoundClicks);
    const std::vector<GameState> played = round.match.repeatable();
    QCOMPARE(played.size(), std::size_t{5});
    std::vector<GameState> past;
    for (int i = 0; i < (told == Told::ManyTimes ? 200 : 1); ++i)
        past.insert(past.end(), played.begin(), played.end());
    for (GameState& s : past) {
        if (told == Told::StoneFewer)
            --s.HRAC1;
        if (told == Told::Placing)
            s.POLOZENE = 6;
        if (told == Told::OtherBoard) {
            Board other = boardOf(Shape::OneWay);
            for (int p = 1; p <= PointCount; ++p)
                other[p].HRAC = s.A[p].HRAC;
            s.A = other;
        }
    }

    Engine alone;
    const std::vector<int> unaware = alone.chooseMove(round.game, limits);
    QCOMPARE(unaware, (std::vector<int>{13, 14}));
    QVERIFY(alone.lastSearch().score > 0);
    Engine engine;
    const std::vector<int> clicks = engine.chooseMove(round.game, limits, past);
    QCOMPARE(clicks != unaware, counts);
    QCOMPARE(engine.lastSearch().score != alone.lastSearch().score, counts);
}

// One engine serves the computer's turns and the hints of one game: what it was asked about a
// line that was then taken back, or for a hint, must not count later.
void TestEngine::takenBackAndHintedLinesLeaveNoTrace()
{
    const SearchLimits limits = depthLimits(Level::Normal, 4);
    Round round;
    Engine engine;
    // Red, the person, asks for a hint and follows it; blue, the computer, answers; red asks for
    // another hint, then takes its turn back.
    QCOMPARE(engine.chooseMove(round.game, limits, round.match.repeatable()),
             (std::vector<int>{13, 14}));
    round.play({13, 14});
    engine.chooseMove(round.game, limits, round.match.repeatable());
    round.play({7, 8});
    engine.chooseMove(round.game, limits, round.match.repeatable());
    QVERIFY(round.match.takeBack(Red));

    const std::vector<GameState> past = round.match.repeatable();
    const std::vector<int> clicks = engine.chooseMove(round.game, limits, past);
    Engine fresh;
    QCOMPARE(clicks, fresh.chooseMove(round.game, limits, past));
    QCOMPARE(engine.lastSearch().score, fresh.lastSearch().score);
}

QTEST_APPLESS_MAIN(TestEngine)
#include "tst_engine.moc"
