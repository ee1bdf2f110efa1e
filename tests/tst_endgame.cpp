#include "endgame/endgameclass.h"
#include "endgame/endgametables.h"
#include "endgame/symmetries.h"
#include "nullview.h"
#include "topology.h"

#include <QtTest>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <random>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

using namespace mlyn;

namespace {

PointSet pointsOf(const QString& list)
{
    PointSet s = 0;
    for (const QString& p : list.split(' ', Qt::SkipEmptyParts))
        s |= bitOf(p.toInt());
    return s;
}

// A board no standard one resembles: a mill line of four points (1 to 4), a one-way ring
// (5 to 7), three points that share their cells with later points and so cannot be clicked
// (8, 9, 10 under 12, 13, 14), two one-way roads into the dead end 21, and points with no
// neighbour at all.
Board oddBoard()
{
    Board b{};
    for (int p = 1; p <= PointCount; ++p) {
        b[p].X = 40 + 80 * (p - 1);
        b[p].Y = 40;
        b[p].RIADOK = 100 + p;
        b[p].STLPEC = 200 + p;
    }
    for (int p : {1, 2, 3, 4})
        b[p].RIADOK = 1;
    for (int p : {8, 9, 10})
        b[p].X = b[p + 4].X;
    auto link = [&b](int p, std::initializer_list<int> to) {
        int k = 0;
        for (int q : to)
            b[p].KAM[k++] = q;
    };
    link(1, {2});
    link(2, {1, 3});
    link(3, {2, 4});
    link(4, {3});
    link(5, {6});
    link(6, {7});
    link(7, {5});
    for (int p : {8, 9, 10})
        link(p, {11});
    link(20, {21});
    link(22, {21});
    return b;
}

// The rules of a turn written out once more, plainly, to check the table against: a turn ends
// the game, or leaves it stuck on a mill with nothing to take, or hands over a position.
struct Rules {
    const Topology& t;
    PointSet clickable = 0;

    explicit Rules(const Topology& topology) : t(topology)
    {
        for (int p = 1; p <= PointCount; ++p) {
            if (t.hitAtCentre[p - 1] == p)
                clickable |= bitOf(p);
        }
    }

    bool blocked(PointSet own, PointSet occupied) const { return t.movable(own, occupied) == 0; }

    int winner(PointSet blue, PointSet red) const
    {
        if (bitCount(blue) < 3)
            return Red;
        if (bitCount(red) < 3)
            return Blue;
        if (blocked(red, blue | red))
            return Blue;
        if (blocked(blue, blue | red))
            return Red;
        return Empty;
    }

    struct Successor {
        int winner = Empty;
        bool stuck = false;
        PointSet blue = 0;
        PointSet red = 0;
        auto key() const { return std::tuple(winner, stuck, blue, red); }
        bool operator<(const Successor& o) const { return key() < o.key(); }
        bool operator==(const Successor& o) const { return key() == o.key(); }
    };

    std::vector<Successor> turns(PointSet blue, PointSet red, int side) const
    {
        std::vector<Successor> result;
        PointSet& mover = side == Blue ? blue : red;
        PointSet& other = side == Blue ? red : blue;
        const PointSet start = mover;
        const PointSet full = other;
        bool allInMills = true;
        for (int p = 1; p <= PointCount; ++p)
            allInMills &= !(full & bitOf(p)) || t.inMill(full, p);
        for (PointSet stones = start & clickable; stones != 0; stones &= stones - 1) {
            const int from = std::countr_zero(stones) + 1;
            const PointSet targets = t.neighbours[from - 1] & clickable & ~(blue | red);
            for (PointSet rest = targets; rest != 0; rest &= rest - 1) {
                const int to = std::countr_zero(rest) + 1;
                mover = start ^ bitOf(from) ^ bitOf(to);
                if (const int w = winner(blue, red); w != Empty) {
                    result.push_back({w});
                } else if (!t.inMill(mover, to)) {
                    result.push_back({Empty, false, blue, red});
                } else {
                    bool took = false;
                    for (int p = 1; p <= PointCount; ++p) {
                        if (!(full & clickable & bitOf(p)) || (t.inMill(full, p) && !allInMills))
                            continue;
                        took = true;
                        other = full ^ bitOf(p);
                        const int w = winner(blue, red);
                        result.push_back(w != Empty ? Successor{w}
                                                    : Successor{Empty, false, blue, red});
                        other = full;
                    }
                    if (!took)
                        result.push_back({Empty, true, blue, red});
                }
                mover = start;
            }
        }
        return result;
    }
};

QString describe(PointSet blue, PointSet red, int side)
{
    QString s = QStringLiteral("blue");
    for (int p = 1; p <= PointCount; ++p)
        s += blue & bitOf(p) ? QStringLiteral(" %1").arg(p) : QString();
    s += QStringLiteral(", red");
    for (int p = 1; p <= PointCount; ++p)
        s += red & bitOf(p) ? QStringLiteral(" %1").arg(p) : QString();
    return s + (side == Blue ? QStringLiteral(", blue to move") : QStringLiteral(", red to move"));
}

QString describe(EndgameValue v)
{
    static const char* const kinds[] = {"unknown", "win", "loss", "draw"};
    return QStringLiteral("%1 %2").arg(QLatin1String(kinds[v.kind])).arg(v.turns);
}

// What best play makes of one position, from the values of its turns' outcomes: the fastest
// win, else a draw, else the slowest loss; a position without a turn stays as it is for ever.
EndgameValue bestOf(const EndgameTables& tables, const Rules& rules, PointSet blue, PointSet red,
                    int side, QString& fault)
{
    const int other = side == Blue ? Red : Blue;
    if (const int w = rules.winner(blue, red); w != Empty)
        return {w == side ? EndgameValue::Win : EndgameValue::Loss, 0};
    int fastestWin = 0;
    int slowestLoss = 0;
    bool draw = false;
    for (const Rules::Successor& turn : rules.turns(blue, red, side)) {
        EndgameValue v;
        if (turn.winner != Empty)
            v = {turn.winner == side ? EndgameValue::Win : EndgameValue::Loss, 1};
        else if (turn.stuck)
            v = {EndgameValue::Draw, 0};
        else if (const EndgameValue next = tables.probe(turn.blue, turn.red, other);
                 next.kind == EndgameValue::Unknown) {
            fault =
                QStringLiteral("a turn leaves the table: ") + describe(turn.blue, turn.red, other);
            return {};
        } else if (next.kind == EndgameValue::Draw)
            v = next;
        else
            v = {next.kind == EndgameValue::Win ? EndgameValue::Loss : EndgameValue::Win,
                 next.turns + 1};
        if (v.kind == EndgameValue::Win && (fastestWin == 0 || v.turns < fastestWin))
            fastestWin = v.turns;
        draw |= v.kind == EndgameValue::Draw;
        if (v.kind == EndgameValue::Loss)
            slowestLoss = std::max(slowestLoss, v.turns);
    }
    if (fastestWin > 0)
        return {EndgameValue::Win, fastestWin};
    if (draw || slowestLoss == 0)
        return {EndgameValue::Draw, 0};
    return {EndgameValue::Loss, slowestLoss};
}

struct Tally {
    long wins = 0;
    long losses = 0;
    long draws = 0;
    int longestWin = 0;
};

// Calls `check` on every `stride`-th pair of a blue and a red set of the given sizes, up to the
// first fault it returns.
template <typename Check>
QString forEachPosition(int blueStones, int redStones, int stride, Check check)
{
    // Sets of k points in increasing order: the next is the smallest larger one with as many.
    auto nextSameSize = [](PointSet s) {
        const PointSet low = s & (~s + 1);
        const PointSet ripple = s + low;
        return ripple | (((s ^ ripple) >> 2) / low);
    };
    long n = 0;
    const PointSet all = (PointSet{1} << PointCount) - 1;
    for (PointSet blue = (PointSet{1} << blueStones) - 1; blue <= all; blue = nextSameSize(blue)) {
        // The red sets, as sets of numbers of the points beside blue.
        const PointSet numbers = (PointSet{1} << (PointCount - blueStones)) - 1;
        for (PointSet set = (PointSet{1} << redStones) - 1; set <= numbers;
             set = nextSameSize(set)) {
            if (n++ % stride != 0)
                continue;
            PointSet red = 0;
            PointSet beside = all & ~blue;
            for (int i = 0; beside != 0; beside &= beside - 1, ++i)
                red |= set >> i & 1 ? beside & (~beside + 1) : 0;
            if (QString fault = check(blue, red); !fault.isEmpty())
                return fault;
        }
    }
    return {};
}

// Checks every `stride`-th position of a class, for both sides to move, against the values its
// turns lead to. Returns the first disagreement, or nothing.
QString checkClass(const EndgameTables& tables, const Rules& rules, int blueStones, int redStones,
                   int stride, Tally& tally)
{
    return forEachPosition(blueStones, redStones, stride, [&](PointSet blue, PointSet red) {
        for (int side : {Blue, Red}) {
            QString fault;
            const EndgameValue want = bestOf(tables, rules, blue, red, side, fault);
            if (!fault.isEmpty())
                return fault;
            const EndgameValue got = tables.probe(blue, red, side);
            if (got.kind != want.kind || got.turns != want.turns)
                return describe(blue, red, side) + QStringLiteral(": table says ") + describe(got) +
                       QStringLiteral(", its turns say ") + describe(want);
            tally.wins += got.kind == EndgameValue::Win;
            tally.losses += got.kind == EndgameValue::Loss;
            tally.draws += got.kind == EndgameValue::Draw;
            if (got.kind == EndgameValue::Win)
                tally.longestWin = std::max(tally.longestWin, got.turns);
        }
        return QString();
    });
}

// The optimised build checks every position; the debug and sanitizer builds, some 100 000 of
// each board's 5.4 million, and stop a solve less often.
// Above three against three, a sample; the debug and sanitizer builds leave out the classes of
// eight stones, which take them minutes to solve.
// The optimised build goes on to the classes of nine stones on the standard board (the odd board
// folds nothing by symmetries, so its are sixteen times as large); the classes of ten take it too
// long for the tests, and are checked when MLYN_TEST_ENDGAME_STONES=10 says so.
#if defined(NDEBUG) && !defined(__SANITIZE_THREAD__)
constexpr int CheckStride = 1;
constexpr int LargerStride = 211;
constexpr int LargestChecked = 8;
constexpr int LargestStandard = 9;
constexpr std::chrono::milliseconds Slice{5};
#else
constexpr int CheckStride = 53;
constexpr int LargerStride = 4999;
constexpr int LargestChecked = 7;
constexpr int LargestStandard = 7;
constexpr std::chrono::milliseconds Slice{25};
#endif
// The standard board's tables solve on two threads, as on the two cores of CI, and the odd
// board's on one: the check covers both, and the threaded solver is compared with the other.
constexpr int StandardThreads = 2;

// The sample of a class: one position in LargerStride, and above eight stones some four of the
// red sets beside each blue set, which still reaches every blue set and every class below.
int strideOf(int blueStones, int redStones)
{
    if (blueStones + redStones <= 8)
        return LargerStride;
    std::uint64_t redSets = 1;
    for (int k = 0; k < redStones; ++k)
        redSets = redSets * (PointCount - blueStones - k) / (k + 1);
    return std::max(LargerStride, static_cast<int>(redSets / 4) | 1);
}

int largestOn(bool odd)
{
    if (odd)
        return LargestChecked;
    return std::max(LargestStandard, qEnvironmentVariableIntValue("MLYN_TEST_ENDGAME_STONES"));
}

// Solves with a stop every few milliseconds, going on each time, as a search that lends the
// solver a part of its moves does. Returns how often it stopped.
int solveInSlices(EndgameTables& tables, int mostStones)
{
    int stops = 0;
    for (;;) {
        std::atomic<bool> stop{false};
        std::thread stopper([&stop] {
            std::this_thread::sleep_for(Slice);
            stop = true;
        });
        const bool finished = tables.solve(&stop, mostStones);
        stopper.join();
        if (finished)
            return stops;
        ++stops;
    }
}

class EndView : public testing::NullView {
public:
    void showEndMessage(Message m) override
    {
        if (winner == Empty)
            winner = m == Message::BlueWins ? Blue : Red;
    }
    int winner = Empty;
};

// The turns of a position as clicks on the game find them: every point, then every point
// again, then, when a mill waits, every point to take.
std::set<Rules::Successor> clickedTurns(const Board& board, PointSet blue, PointSet red, int side)
{
    EndView view;
    Game game(view);
    game.start(board);
    for (int p = 1; p <= PointCount; ++p)
        game.A[p].HRAC = blue & bitOf(p) ? Blue : red & bitOf(p) ? Red : Empty;
    game.POLOZENE = side == Blue ? Placements + 1 : Placements + 2;
    game.HRAC1 = bitCount(blue);
    game.HRAC2 = bitCount(red);
    auto setsOf = [](const Game& g) {
        PointSet b = 0;
        PointSet r = 0;
        for (int p = 1; p <= PointCount; ++p) {
            b |= g.A[p].HRAC == Blue ? bitOf(p) : 0;
            r |= g.A[p].HRAC == Red ? bitOf(p) : 0;
        }
        return std::pair(b, r);
    };
    std::set<Rules::Successor> result;
    for (int p = 1; p <= PointCount; ++p) {
        for (int q = 1; q <= PointCount; ++q) {
            EndView moveView;
            Game moved(game, moveView);
            moved.click(board[p].X, board[p].Y);
            moved.click(board[q].X, board[q].Y);
            const auto [b, r] = setsOf(moved);
            if (b == blue && r == red)
                continue;
            if (moveView.winner != Empty) {
                result.insert({moveView.winner});
                continue;
            }
            if (moved.JEMLYN(moved.Z) == 0) {
                result.insert({Empty, false, b, r});
                continue;
            }
            bool took = false;
            for (int x = 1; x <= PointCount; ++x) {
                EndView takeView;
                Game taken(moved, takeView);
                taken.click(board[x].X, board[x].Y);
                const auto [tb, tr] = setsOf(taken);
                if (tb == b && tr == r)
                    continue;
                took = true;
                result.insert(takeView.winner != Empty ? Rules::Successor{takeView.winner}
                                                       : Rules::Successor{Empty, false, tb, tr});
            }
            if (!took)
                result.insert({Empty, true, b, r});
        }
    }
    return result;
}

} // namespace

class TestEndgame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void rulesAgreeWithClicks_data();
    void rulesAgreeWithClicks();
    void knownPositions_data();
    void knownPositions();
    void wholeTableAgreesWithItsTurns_data();
    void wholeTableAgreesWithItsTurns();
    void largerClasses_data();
    void largerClasses();
    void threadsSolveTheSame();
    void knownChecksums_data();
    void knownChecksums();
    void stopLeavesNothingHalfSolved();
    void stoppedOftenSolvesTheSame();
    void outsideTheClasses();
    void symmetries_data();
    void symmetries();
    void keptInTheFolder_data();
    void keptInTheFolder();

private:
    Topology m_standard;
    Topology m_odd;
    std::unique_ptr<EndgameTables> m_standardTables;
    std::unique_ptr<EndgameTables> m_oddTables;
};

void TestEndgame::initTestCase()
{
    m_standard = topologyOf(testing::standardBoard());
    m_odd = topologyOf(oddBoard());
    m_standardTables =
        std::make_unique<EndgameTables>(m_standard, std::filesystem::path(), StandardThreads);
    m_oddTables = std::make_unique<EndgameTables>(m_odd);
    QVERIFY(m_standardTables->solve(nullptr, 6));
    QVERIFY(m_oddTables->solve(nullptr, 6));
    QVERIFY(m_standardTables->solved(3, 3));
    QVERIFY(!m_standardTables->solved(4, 3));
}

void TestEndgame::rulesAgreeWithClicks_data()
{
    QTest::addColumn<bool>("odd");
    QTest::newRow("standard board") << false;
    QTest::newRow("odd board") << true;
}

// The checker's rules are the game's: the same outcomes as clicking on copies of the game,
// over random positions of three, and four against three, stones.
void TestEndgame::rulesAgreeWithClicks()
{
    QFETCH(bool, odd);
    const Board board = odd ? oddBoard() : testing::standardBoard();
    const Topology& topology = odd ? m_odd : m_standard;
    const Rules rules(topology);
    std::mt19937 random(odd ? 7 : 3);
    int checked = 0;
    while (checked < 60) {
        PointSet blue = 0;
        PointSet red = 0;
        const int blueStones = checked % 3 == 0 ? 4 : 3;
        const int redStones = checked % 3 == 1 ? 4 : 3;
        while (bitCount(blue) < blueStones)
            blue |= bitOf(static_cast<int>(random() % PointCount) + 1);
        while (bitCount(red) < redStones)
            red |= bitOf(static_cast<int>(random() % PointCount) + 1) & ~blue;
        if (rules.winner(blue, red) != Empty)
            continue;
        ++checked;
        for (int side : {Blue, Red}) {
            const auto byRules = rules.turns(blue, red, side);
            const std::set<Rules::Successor> expected(byRules.begin(), byRules.end());
            QVERIFY2(clickedTurns(board, blue, red, side) == expected,
                     qPrintable(describe(blue, red, side)));
        }
    }
}

void TestEndgame::knownPositions_data()
{
    QTest::addColumn<bool>("odd");
    QTest::addColumn<QString>("blue");
    QTest::addColumn<QString>("red");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("turns");

    // 15 to 3 closes the top row, and the take leaves red two stones.
    QTest::newRow("closing a mill wins at once")
        << false << "1 2 15"
        << "9 16 20" << int(Blue) << int(EndgameValue::Win) << 1;
    // 14 to 15 takes the last free point next to blue's row.
    QTest::newRow("blocking the opponent wins at once")
        << false << "1 2 3"
        << "5 10 14" << int(Red) << int(EndgameValue::Win) << 1;
    QTest::newRow("a blocked player has lost")
        << false << "1 2 3"
        << "5 10 15" << int(Blue) << int(EndgameValue::Loss) << 0;
    QTest::newRow("the opponent blocked is won already")
        << false << "1 2 3"
        << "5 10 15" << int(Red) << int(EndgameValue::Win) << 0;
    // Blue can only open its row (2 to 5, or 3 to 15); either way 10 to 22 closes red's bottom
    // row, which blue cannot reach in time.
    QTest::newRow("every move lets the opponent close a mill")
        << false << "1 2 3"
        << "10 23 24" << int(Blue) << int(EndgameValue::Loss) << 2;
    QTest::newRow("the same with red to move")
        << false << "1 2 3"
        << "10 23 24" << int(Red) << int(EndgameValue::Win) << 1;
    // A standoff over the top corners, where neither side can force a mill or a block; the
    // check of the whole table below stands behind it.
    QTest::newRow("a standoff in the top corners is a draw")
        << false << "1 3 5"
        << "2 10 15" << int(Blue) << int(EndgameValue::Draw) << 0;

    // 4 to 3 leaves three of blue's stones on the line of four: a mill again.
    QTest::newRow("sliding along a line of four closes a mill")
        << true << "1 2 4"
        << "5 17 18" << int(Blue) << int(EndgameValue::Win) << 1;
    QTest::newRow("a mill with nothing a click can take holds for ever")
        << true << "1 2 4"
        << "8 9 10" << int(Blue) << int(EndgameValue::Draw) << 0;
    QTest::newRow("stones no click can move never move")
        << true << "1 2 4"
        << "8 9 10" << int(Red) << int(EndgameValue::Draw) << 0;
    // 5 to 6 is blue's only move, and the ring goes on only through red's 7.
    QTest::newRow("moving into a one-way dead end blocks oneself")
        << true << "5 15 16"
        << "1 7 17" << int(Blue) << int(EndgameValue::Loss) << 1;
    // Either player's only move fills 21 and blocks both: the game gives that to blue.
    QTest::newRow("both blocked by blue's move: blue wins")
        << true << "15 16 20"
        << "17 18 22" << int(Blue) << int(EndgameValue::Win) << 1;
    QTest::newRow("both blocked by red's move: blue wins")
        << true << "15 16 20"
        << "17 18 22" << int(Red) << int(EndgameValue::Loss) << 1;
}

void TestEndgame::knownPositions()
{
    QFETCH(bool, odd);
    QFETCH(QString, blue);
    QFETCH(QString, red);
    QFETCH(int, side);
    QFETCH(int, kind);
    QFETCH(int, turns);
    const EndgameValue v =
        (odd ? m_oddTables : m_standardTables)->probe(pointsOf(blue), pointsOf(red), side);
    QCOMPARE(describe(v), describe(EndgameValue{static_cast<EndgameValue::Kind>(kind), turns}));
}

void TestEndgame::wholeTableAgreesWithItsTurns_data()
{
    QTest::addColumn<bool>("odd");
    QTest::newRow("standard board") << false;
    QTest::newRow("odd board") << true;
}

// Every won position has a turn to a position lost for the opponent in one turn less (or wins
// at once) and none faster; every lost one has only turns to positions won for the opponent,
// the slowest in one turn less; every drawn one a turn to a draw and none to a win.
void TestEndgame::wholeTableAgreesWithItsTurns()
{
    QFETCH(bool, odd);
    const Rules rules(odd ? m_odd : m_standard);
    Tally tally;
    const QString fault =
        checkClass(odd ? *m_oddTables : *m_standardTables, rules, 3, 3, CheckStride, tally);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QVERIFY(tally.wins > 0 && tally.losses > 0 && tally.draws > 0);
    qInfo("three against three, one position in %d: %ld won, %ld lost, %ld drawn, longest win %d",
          CheckStride, tally.wins, tally.losses, tally.draws, tally.longestWin);
}

void TestEndgame::largerClasses_data()
{
    QTest::addColumn<bool>("odd");
    QTest::addColumn<int>("blueStones");
    QTest::addColumn<int>("redStones");
    for (bool odd : {false, true}) {
        const char* board = odd ? "odd board" : "standard board";
        for (const auto& [blue, red] : ClassStones) {
            if (blue + red > 6 && blue + red <= largestOn(odd))
                QTest::addRow("%s, %d v %d", board, blue, red) << odd << blue << red;
        }
    }
}

// The classes above three against three, solved in slices so that the check covers going on after
// a stop in every stage, and a sample of each checked: one position in so many, which covers
// every blue set and reaches into every class below.
void TestEndgame::largerClasses()
{
    QFETCH(bool, odd);
    QFETCH(int, blueStones);
    QFETCH(int, redStones);
    EndgameTables& tables = odd ? *m_oddTables : *m_standardTables;
    solveInSlices(tables, largestOn(odd));
    QVERIFY(tables.solved(blueStones, redStones));
    Tally tally;
    const QString fault = checkClass(tables, Rules(odd ? m_odd : m_standard), blueStones, redStones,
                                     strideOf(blueStones, redStones), tally);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QVERIFY(tally.wins > 0 && tally.losses > 0);
    qInfo("%d against %d, one position in %d: %ld won, %ld lost, %ld drawn, longest win %d",
          blueStones, redStones, strideOf(blueStones, redStones), tally.wins, tally.losses,
          tally.draws, tally.longestWin);
}

// Threads that share a class's rounds leave every code as one thread does, also when stopped
// again and again: the odd board's classes of seven stones (of six in the debug and sanitizer
// builds), which one thread solved above; the standard board's, see knownChecksums.
void TestEndgame::threadsSolveTheSame()
{
    constexpr int Stones = LargestStandard > 7 ? 7 : 6;
    solveInSlices(*m_oddTables, Stones);
    EndgameTables threaded(m_odd, {}, 3);
    const int stops = solveInSlices(threaded, Stones);
    qInfo("stopped %d times", stops);
    for (const auto& [blue, red] : ClassStones) {
        if (blue + red > Stones)
            break;
        QVERIFY(threaded.solved(blue, red));
        const EndgameTables::Figures one = m_oddTables->figures(blue, red);
        const EndgameTables::Figures three = threaded.figures(blue, red);
        QVERIFY2(one.checksum == three.checksum && one.positions == three.positions,
                 qPrintable(QStringLiteral("%1 v %2").arg(blue).arg(red)));
    }
}

void TestEndgame::knownChecksums_data()
{
    QTest::addColumn<int>("blueStones");
    QTest::addColumn<int>("redStones");
    QTest::addColumn<quint64>("positions");
    QTest::addColumn<int>("longestWin");
    QTest::addColumn<quint64>("checksum");
    // As one thread solved them when the solver first took more (bench/endgames prints them); a
    // class with its colours swapped is read from its mirror.
    const struct {
        int blue, red;
        quint64 positions;
        int longestWin;
        quint64 checksum;
    } known[] = {
        {3, 3, 339252, 39, 0xc2ad6fa051e4f5bf},   {4, 3, 1520796, 33, 0xf5e5b0dcca48f4b9},
        {3, 4, 1520796, 33, 0xf5e5b0dcca48f4b9},  {4, 4, 6451194, 69, 0x8cf5652f6206ed75},
        {5, 3, 5160780, 23, 0xf903521a917cfe97},  {3, 5, 5160780, 23, 0xf903521a917cfe97},
        {5, 4, 20620992, 57, 0x232e2b1b356a9f28}, {4, 5, 20620992, 57, 0x232e2b1b356a9f28},
        {6, 3, 13750640, 27, 0xb930c1b489e0dd51}, {3, 6, 13750640, 27, 0xb930c1b489e0dd51},
        {5, 5, 61828848, 71, 0xcef8423d36c93e39}, {6, 4, 51531584, 49, 0x49184deb0ffdeb02},
        {4, 6, 51531584, 49, 0x49184deb0ffdeb02}, {7, 3, 29451376, 27, 0x027cd07c6c873227},
        {3, 7, 29451376, 27, 0x027cd07c6c873227},
    };
    for (const auto& k : known) {
        if (k.blue + k.red <= largestOn(false))
            QTest::addRow("%d v %d", k.blue, k.red)
                << k.blue << k.red << k.positions << k.longestWin << k.checksum;
    }
}

// The standard board's classes, solved on two threads, hold the codes that one thread found.
void TestEndgame::knownChecksums()
{
    QFETCH(int, blueStones);
    QFETCH(int, redStones);
    QFETCH(quint64, positions);
    QFETCH(int, longestWin);
    QFETCH(quint64, checksum);
    solveInSlices(*m_standardTables, largestOn(false));
    const EndgameTables::Figures f = m_standardTables->figures(blueStones, redStones);
    QCOMPARE(f.positions, positions);
    // Beside the positions kept, a slot for each red set that another of its images stands for.
    const std::uint64_t entries = m_standardTables->entries(blueStones, redStones);
    QVERIFY(entries >= positions && entries < 2 * positions);
    QCOMPARE(f.longestWin, longestWin);
    QCOMPARE(quint64{f.checksum}, checksum);
}

void TestEndgame::stopLeavesNothingHalfSolved()
{
    EndgameTables tables(m_standard);
    std::atomic<bool> stop{true};
    QVERIFY(!tables.solve(&stop));
    QVERIFY(!tables.solved(3, 3));
    QCOMPARE(tables.probe(pointsOf("1 2 15"), pointsOf("9 16 20"), Blue).kind,
             EndgameValue::Unknown);

    // Stopped while it works, it keeps what it finished and shows nothing of the rest.
    std::atomic<bool> later{false};
    std::thread stopper([&later] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        later = true;
    });
    const bool finished = tables.solve(&later);
    stopper.join();
    if (!finished)
        QVERIFY(!tables.solved(3, 3) || !tables.solved(4, 3));
    for (auto [blue, red] : {std::pair("1 2 15", "9 16 20"), std::pair("1 2 3 4", "9 16 20")}) {
        const bool complete = tables.solved(bitCount(pointsOf(blue)), 3);
        QCOMPARE(tables.probe(pointsOf(blue), pointsOf(red), Blue).kind != EndgameValue::Unknown,
                 complete);
    }
}

// A solve stopped again and again goes on where it stopped and ends with the same table. The
// odd board, for it solves quickest.
void TestEndgame::stoppedOftenSolvesTheSame()
{
    EndgameTables tables(m_odd);
    const int stops = solveInSlices(tables, 6);
    QVERIFY(tables.solved(3, 3));
    qInfo("stopped %d times", stops);
    const QString fault =
        forEachPosition(3, 3, CheckStride, [&](PointSet blue, PointSet red) -> QString {
            for (int side : {Blue, Red}) {
                const EndgameValue a = tables.probe(blue, red, side);
                const EndgameValue b = m_oddTables->probe(blue, red, side);
                if (a.kind != b.kind || a.turns != b.turns)
                    return describe(blue, red, side) + QStringLiteral(": ") + describe(a) +
                           QStringLiteral(" after %1 stops, ").arg(stops) + describe(b);
            }
            return {};
        });
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// Classes never solved here (of eleven stones), a side of ten, too few stones, bad sets.
void TestEndgame::outsideTheClasses()
{
    const EndgameTables& tables = *m_standardTables;
    QCOMPARE(tables.probe(pointsOf("1 2 3 4 5 6 7 8"), pointsOf("9 16 20"), Blue).kind,
             EndgameValue::Unknown);
    QCOMPARE(tables.probe(pointsOf("1 2 3 4 5 6"), pointsOf("9 16 20 21 22"), Red).kind,
             EndgameValue::Unknown);
    QCOMPARE(tables.probe(pointsOf("1 2 3 4 5 6 7 8 10 11"), pointsOf("9 16 20"), Red).kind,
             EndgameValue::Unknown);
    QCOMPARE(m_standardTables->entries(10, 3), 0u);
    QCOMPARE(m_standardTables->entries(2, 3), 0u);
    QCOMPARE(tables.probe(pointsOf("1 2"), pointsOf("9 16 20"), Blue).kind, EndgameValue::Unknown);
    QCOMPARE(tables.probe(pointsOf("1 2 3"), pointsOf("3 16 20"), Blue).kind,
             EndgameValue::Unknown);
    QCOMPARE(tables.probe(pointsOf("1 2 3"), pointsOf("9 16 20"), Empty).kind,
             EndgameValue::Unknown);
    QCOMPARE(tables.probe(pointsOf("1 2 3") | PointSet{1} << 30, pointsOf("9 16 20"), Blue).kind,
             EndgameValue::Unknown);
}

void TestEndgame::symmetries_data()
{
    QTest::addColumn<bool>("odd");
    QTest::addColumn<int>("count");
    // The square's turns and mirrors, each also with the rings turned inside out.
    QTest::newRow("standard board") << false << 16;
    // Its lone points, each on lines of its own, could trade places in more ways than a table
    // folds: the identity alone.
    QTest::newRow("odd board") << true << 1;
}

// Each symmetry takes the lines of a mill to lines of a mill and neighbours to neighbours; the
// tables' agreement with their turns above stands behind the rest.
void TestEndgame::symmetries()
{
    QFETCH(bool, odd);
    QFETCH(int, count);
    const Topology& t = odd ? m_odd : m_standard;
    const Symmetries s(t);
    QCOMPARE(s.size(), count);
    for (int g = 0; g < s.size(); ++g) {
        QCOMPARE(s.apply(s.inverse(g), s.apply(g, AllPoints >> 3)), AllPoints >> 3);
        for (int p = 0; p < PointCount; ++p) {
            const int q = s.map(g)[p];
            QCOMPARE(s.apply(g, t.neighbours[p]), t.neighbours[q]);
            const PointSet lines[] = {s.apply(g, t.row[p]), s.apply(g, t.column[p])};
            QVERIFY(std::is_permutation(std::begin(lines), std::end(lines),
                                        std::begin({t.row[q], t.column[q]})));
        }
    }
}

void TestEndgame::keptInTheFolder_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("whole") << QString();
    QTest::newRow("a value changed") << QStringLiteral("value");
    QTest::newRow("cut short") << QStringLiteral("cut");
    QTest::newRow("of the older format") << QStringLiteral("format");
    QTest::newRow("the folder cannot be made") << QStringLiteral("unwritable");
}

// A solved class is kept in the folder and read, not solved, by the next tables of the board; a
// damaged file is solved anew and replaced, and a folder that cannot be written costs nothing but
// the keeping.
void TestEndgame::keptInTheFolder()
{
    QFETCH(QString, damage);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    std::filesystem::path folder = dir.filePath(QStringLiteral("cache/mlyn")).toStdString();
    if (damage == QLatin1String("unwritable")) {
        QFile file(dir.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        folder = dir.filePath(QStringLiteral("file/mlyn")).toStdString();
    }
    EndgameTables first(m_standard, folder);
    QVERIFY(first.solve(nullptr, 6));
    const PointSet blue = pointsOf("1 2 15");
    const PointSet red = pointsOf("9 16 20");
    QCOMPARE(describe(first.probe(blue, red, Blue)),
             describe(m_standardTables->probe(blue, red, Blue)));
    if (damage == QLatin1String("unwritable")) {
        QVERIFY(!std::filesystem::exists(folder));
        return;
    }
    const auto files = QDir(QString::fromStdString(folder.string())).entryInfoList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QFile file(files[0].filePath());
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    if (damage == QLatin1String("value"))
        bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 4);
    else if (damage == QLatin1String("cut"))
        bytes.chop(2);
    else if (damage == QLatin1String("format"))
        bytes[8] = 1;
    QVERIFY(file.resize(0) && file.write(bytes) == bytes.size());
    file.close();

    // Stopped before it starts: only reading can bring the class.
    const std::atomic<bool> stop{true};
    EndgameTables second(m_standard, folder);
    QCOMPARE(second.solve(&stop, 6), damage.isEmpty());
    if (!damage.isEmpty()) {
        QVERIFY(!second.solved(3, 3));
        QVERIFY(second.solve(nullptr, 6));
        EndgameTables third(m_standard, folder);
        QVERIFY(third.solve(&stop, 6));
    }
    QCOMPARE(describe(second.probe(blue, red, Blue)),
             describe(m_standardTables->probe(blue, red, Blue)));
    // Another board's tables find nothing of this one's.
    EndgameTables odd(m_odd, folder);
    QVERIFY(!odd.solve(&stop, 6));
}

QTEST_GUILESS_MAIN(TestEndgame)
#include "tst_endgame.moc"
