#include "analysis.h"
#include "endgame/endgametables.h"
#include "gamerecord.h"
#include "match.h"
#include "notation.h"
#include "nullview.h"
#include "scores.h"
#include "topology.h"

#include <QtTest>
#include <memory>

using namespace mlyn;
using namespace testing;

namespace {

// Blue to move, three stones against three. Blue's f4-f6 closes b6 d6 f6 and takes red's third
// but one stone, a win at once; any other turn lets red's g4-g1 close a1 d1 g1 and win.
constexpr const char* MillNow = "... bb. ... ... .br ... ... rr.";
// Blue to move: f4-g4 threatens g4-g7, which closes a7 d7 g7 where no red stone can come; red
// has no mill to close first. No turn wins sooner: a win in 3.
constexpr const char* MillInTwo = "bb. ... r.. ... .b. ... ... r.r";

// A match of three stones against three, blue to move, after `withoutMill` turns without a mill.
// The count since the last take is all that the draw by 100 turns asks of the match's past, so
// the past here is the same position again and again.
struct Endgame {
    NullView view;
    Game game{view};
    Match match{game};

    Endgame(const QString& board, int withoutMill)
    {
        game.start(standardBoard());
        setOwners(game, board);
        game.POLOZENE = Placements + 1;
        game.HRAC1 = 3;
        game.HRAC2 = 3;
        match.start();
        Match::State state = match.state();
        state.starts.insert(state.starts.begin(), std::size_t(withoutMill), state.starts.front());
        state.turns.resize(std::size_t(withoutMill));
        match.install(std::move(state));
    }
};

QString valueOf(const AnalysedTurn& a)
{
    switch (a.kind) {
    case AnalysedTurn::Win:
        return QStringLiteral("win %1").arg(a.turns);
    case AnalysedTurn::Loss:
        return QStringLiteral("loss %1").arg(a.turns);
    case AnalysedTurn::Draw:
        return QStringLiteral("draw");
    case AnalysedTurn::Search:
        break;
    }
    return QStringLiteral("search %1 depth %2").arg(a.score).arg(a.depth);
}

QStringList linesOf(const std::vector<AnalysedTurn>& analysed)
{
    const PointNames names(standardBoard());
    QStringList lines;
    for (const AnalysedTurn& a : analysed)
        lines << QString::fromStdString(names.turn(a.turn)) + ' ' + valueOf(a);
    return lines;
}

} // namespace

class TestAnalysis : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void endgame_data();
    void endgame();
    void tablesAreLoadedNearTheEnd();
    void tablesForTheLastPlacement();
    void aThirdRepetitionDraws();
    void aSecondTimeIsNoDraw();
    void nothingAfterTheEnd();
    void deepensAndStops();
    void stopsWhileTheTablesLoad();

private:
    // Three against three: all that these positions reach, and quick to solve.
    std::unique_ptr<EndgameTables> m_tables;
};

// The match a record holds, on the standard board.
struct Recorded {
    NullView view;
    Game game{view};
    Match match{game};

    explicit Recorded(const char* record)
    {
        game.start(standardBoard());
        auto read = readRecord(record, standardBoard());
        if (Match::State* state = std::get_if<Match::State>(&read))
            match.install(std::move(*state));
    }
    // Whether the record was read; else the match holds no game.
    bool read() const { return !match.state().starts.empty(); }
};

void TestAnalysis::initTestCase()
{
    m_tables = std::make_unique<EndgameTables>(topologyOf(standardBoard()));
    QVERIFY(m_tables->solve(nullptr, 6));
}

void TestAnalysis::endgame_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("withoutMill");
    // Each line's start, best first; every turn when `whole`, else the first ones.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("whole");

    const QStringList millNow{"f4-f6xa1 win 1", "f4-f6xd1 win 1", "f4-f6xg4 win 1",
                              "b6-b4 loss 2",   "d6-d7 loss 2",   "d6-d5 loss 2",
                              "d6-f6 loss 2",   "f4-e4 loss 2",   "f4-f2 loss 2"};
    QTest::newRow("a mill that takes the third stone wins at once, the others lose")
        << MillNow << 0 << millNow << true;
    // The 99th turn without a mill, and red's mill on the 100th: it wins before the draw.
    QTest::newRow("a loss that comes on the 100th turn holds") << MillNow << 98 << millNow << true;
    QTest::newRow("every turn without a mill that is the 100th draws")
        << MillNow << 99 << QStringList{"f4-f6xa1 win 1", "f4-f6xd1 win 1", "f4-f6xg4 win 1",
                                        "b6-b4 draw",     "d6-d7 draw",     "d6-d5 draw",
                                        "d6-f6 draw",     "f4-e4 draw",     "f4-f2 draw"}
        << true;
    QTest::newRow("a threat that no stone can meet")
        << MillInTwo << 0 << QStringList{"f4-g4 win 3"} << false;
    // The slower wins, 7 and 9 turns long, would end after the 100th: the search sees every line
    // end in the draw, however it goes on.
    QTest::newRow("wins that would come after the 100th turn are searched, and draw")
        << MillInTwo << 96
        << QStringList{"f4-g4 win 3",     "a7-a4 search 0 ", "d7-g7 search 0 ", "d7-d6 search 0 ",
                       "f4-f6 search 0 ", "f4-e4 draw",      "f4-f2 draw"}
        << true;
    QTest::newRow("a win that comes on the 100th turn holds")
        << MillInTwo << 97 << QStringList{"f4-g4 win 3"} << false;
    // The draw comes on red's turn between, before the mill, and no turn of red's can take: the
    // tables cannot tell, the count can.
    QTest::newRow("a win that would come after the 100th turn is a draw")
        << MillInTwo << 98 << QStringList{"a7-a4 draw", "d7-g7 draw", "d7-d6 draw", "f4-f6 draw",
                                          "f4-e4 draw", "f4-g4 draw", "f4-f2 draw"}
        << true;
}

void TestAnalysis::endgame()
{
    QFETCH(QString, board);
    QFETCH(int, withoutMill);
    QFETCH(QStringList, lines);
    QFETCH(bool, whole);
    Endgame position(board, withoutMill);
    const QString before = owners(position.game);
    const QStringList analysed = linesOf(analyse(position.match, {.depth = 4}, m_tables.get()));
    QCOMPARE(owners(position.game), before);

    if (whole)
        QCOMPARE(analysed.size(), lines.size());
    QVERIFY(analysed.size() >= lines.size());
    // Among turns of one value the order is the generator's, so each value's turns are compared
    // as a set, and the values in order.
    const auto value = [](const QString& line) { return line.section(' ', 1); };
    QStringList turns;
    QStringList expected;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QVERIFY2(value(analysed[i]).startsWith(value(lines[i])), qPrintable(analysed.join('\n')));
        turns << analysed[i].section(' ', 0, 0) + ' ' + value(lines[i]);
        expected << lines[i];
    }
    turns.sort();
    expected.sort();
    QCOMPARE(turns, expected);
}

void TestAnalysis::tablesAreLoadedNearTheEnd()
{
    // Solving four against three takes seconds: once.
    Endgame position(MillInTwo, 0);
    const std::vector<AnalysedTurn> loaded = analyse(position.match, {.depth = 4});
    QCOMPARE(linesOf(loaded), linesOf(analyse(position.match, {.depth = 4}, m_tables.get())));
    QCOMPARE(linesOf(loaded).first(), QStringLiteral("f4-g4 win 3"));
}

void TestAnalysis::tablesForTheLastPlacement()
{
    // Red places its last stone: three against three, every placement into the tables' class.
    Recorded recorded("[Position \"a7 d7 f4 / c5 a1 / 0 1 / red\"]\n\n");
    QVERIFY(recorded.read());
    const Match& match = recorded.match;
    QCOMPARE(endgameStonesWanted(match), 6);
    const QStringList loaded = linesOf(analyse(match, {.depth = 2}));
    QCOMPARE(loaded, linesOf(analyse(match, {.depth = 2}, m_tables.get())));
    QVERIFY2(loaded.filter(QStringLiteral(" search ")).isEmpty(), qPrintable(loaded.join('\n')));
}

void TestAnalysis::aThirdRepetitionDraws()
{
    // Blue's c5-d5 and back, red's d2-b2 and back, twice but for red's last.
    Recorded recorded("1. a7 d7 2. g7 d6 3. b6 a4 4. f6 b4 5. c5 f4 6. e5 g4 7. a1 d2 "
                      "8. g1 d1 9. c3 e3 10. c5-d5 d2-b2 11. d5-c5 b2-d2 12. c5-d5 d2-b2 "
                      "13. d5-c5");
    QVERIFY(recorded.read());
    const Match& match = recorded.match;
    const QStringList lines = linesOf(analyse(match, {.depth = 2}, nullptr));
    QVERIFY2(lines.contains(QStringLiteral("b2-d2 draw")), qPrintable(lines.join('\n')));
    // Every other turn goes on, and is searched.
    QCOMPARE(lines.filter(QStringLiteral(" search ")).size(), lines.size() - 1);
}

void TestAnalysis::aSecondTimeIsNoDraw()
{
    // Blue's f4-g4 threatens a mill no red stone can meet; blue went back instead of closing it,
    // and red too. f4-g4 again, and red's c5-d5 again, bring back positions of the game for the
    // second time, which the rule does not draw: the win stands, and the search, without the
    // tables, finds it.
    Recorded recorded("[Position \"a7 d7 f4 / c5 a1 g1 / 0 0 / blue\"]\n\n"
                      "1. f4-g4 c5-d5 2. g4-f4 d5-c5");
    QVERIFY(recorded.read());
    const Match& match = recorded.match;
    const std::vector<AnalysedTurn> analysed = analyse(match, {.depth = 6}, nullptr);
    const QStringList lines = linesOf(analysed);
    QCOMPARE(lines.first().section(' ', 0, 0), QStringLiteral("f4-g4"));
    QVERIFY2(analysed.front().score > MateBound, qPrintable(lines.join('\n')));
}

void TestAnalysis::nothingAfterTheEnd()
{
    Endgame position(MillNow, 0);
    QCOMPARE(position.match.play({Blue, 14, 6, 22}), Match::Played::Made);
    QVERIFY(position.match.over());
    QVERIFY(analyse(position.match).empty());
}

void TestAnalysis::deepensAndStops()
{
    // The opening: nothing is exact, every turn searched.
    NullView view;
    Game game(view);
    game.start(standardBoard());
    Match match(game);
    match.start();

    std::vector<std::vector<AnalysedTurn>> seen;
    AnalysisLimits limits{.depth = 3};
    limits.onDepth = [&](const std::vector<AnalysedTurn>& turns) { seen.push_back(turns); };
    const std::vector<AnalysedTurn> last = analyse(match, limits, nullptr);
    // Before any search, then each depth: every report has all 24 placements.
    QCOMPARE(seen.size(), std::size_t(4));
    for (std::size_t depth = 0; depth < seen.size(); ++depth) {
        QCOMPARE(seen[depth].size(), std::size_t(24));
        for (const AnalysedTurn& turn : seen[depth])
            QCOMPARE(turn.depth, int(depth));
    }
    QCOMPARE(linesOf(seen.back()), linesOf(last));

    // Stopped from the start, an endless analysis answers at once with what it has.
    std::atomic<bool> stop{true};
    seen.clear();
    const std::vector<AnalysedTurn> stopped = analyse(
        match, {.time = std::chrono::hours(1), .stop = &stop, .onDepth = limits.onDepth}, nullptr);
    QCOMPARE(stopped.size(), std::size_t(24));
    QCOMPARE(seen.size(), std::size_t(1));
}

void TestAnalysis::stopsWhileTheTablesLoad()
{
    // In an empty cache folder the tables must be solved, and the stop comes first: no turn takes
    // their value, and the searches wait for no solving.
    QTemporaryDir cache;
    QVERIFY(cache.isValid());
    const QByteArray kept = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    Endgame position(MillInTwo, 0);
    std::atomic<bool> stop{true};
    const QStringList lines =
        linesOf(analyse(position.match, {.time = std::chrono::hours(1), .stop = &stop}));
    qputenv("XDG_CACHE_HOME", kept);
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.filter(QStringLiteral(" search ")).size(), lines.size());
}

QTEST_MAIN(TestAnalysis)
#include "tst_analysis.moc"
