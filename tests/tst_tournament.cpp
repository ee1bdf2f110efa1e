// The tournament's figures are only as good as its referee and its goals: a player whose clicks
// are not one complete turn must lose, every engine must see the game's real past, and a goal
// must be judged as its text says.
#include "gamerecord.h"
#include "goals.h"
#include "nullview.h"
#include "referee.h"

#include <QtTest>

#include <deque>

using namespace bench;
using namespace mlyn;

namespace {

// Plays the turns it is given, then none.
class ScriptedPlayer : public Player {
public:
    explicit ScriptedPlayer(std::deque<std::vector<int>> turns) : m_turns(std::move(turns)) {}
    std::vector<int> turn(const Game&, std::span<const GameState>, int, std::uint64_t) override
    {
        if (m_turns.empty())
            return {};
        std::vector<int> next = m_turns.front();
        m_turns.pop_front();
        return next;
    }

private:
    std::deque<std::vector<int>> m_turns;
};

// A random player that checks, at every turn, the history it is handed against the game.
class HistoryChecker : public RandomPlayer {
public:
    std::vector<int> turn(const Game& game, std::span<const GameState> history, int withoutMill,
                          std::uint64_t seed) override
    {
        ++turns;
        longest = std::max(longest, history.size());
        // While stones are placed, every turn is one that cannot come back.
        const bool placing = game.POLOZENE < Placements;
        if (history.empty() != placing)
            faults.append(
                QStringLiteral("turn %1: %2 states").arg(game.POLOZENE).arg(history.size()));
        for (std::size_t i = 0; i < history.size(); ++i) {
            const GameState& s = history[i];
            // Consecutive turns with the stones of the game as it stands, the last one its own.
            const bool fits = s.HRAC1 == game.HRAC1 && s.HRAC2 == game.HRAC2 &&
                              s.POLOZENE + int(history.size() - i) - 1 == game.POLOZENE;
            if (!fits || (i + 1 == history.size() && !sameOwners(s, game)))
                faults.append(QStringLiteral("turn %1: state %2").arg(game.POLOZENE).arg(i));
        }
        return RandomPlayer::turn(game, history, withoutMill, seed);
    }

    int turns = 0;
    std::size_t longest = 0;
    QStringList faults;

private:
    static bool sameOwners(const GameState& a, const GameState& b)
    {
        for (int p = 1; p <= PointCount; ++p) {
            if (a.A[p].HRAC != b.A[p].HRAC)
                return false;
        }
        return true;
    }
};

} // namespace

class TestTournament : public QObject {
    Q_OBJECT
private slots:
    void faults_data();
    void faults();
    void history();
    void goals_data();
    void goals();
    void gamesRecordedAndReadBack();
};

using Turns = std::deque<std::vector<int>>;
Q_DECLARE_METATYPE(Turns)

void TestTournament::faults_data()
{
    QTest::addColumn<Turns>("blue");
    QTest::addColumn<Turns>("red");
    QTest::addColumn<QString>("fault"); // of blue's, which then loses

    QTest::newRow("a point off the board")
        << Turns{{0}} << Turns{} << "clicks outside the points [0] (blue, turn 1)";
    QTest::newRow("a point past the last")
        << Turns{{25}} << Turns{} << "clicks outside the points [25] (blue, turn 1)";
    QTest::newRow("clicks into the other side's turn")
        << Turns{{1, 2}} << Turns{} << "clicks beyond the end of the turn [1 2] (blue, turn 1)";
    QTest::newRow("no turn while the game goes on")
        << Turns{} << Turns{} << "no move although the game goes on (blue, turn 1)";
    // Placing on 3 closes 1 2 3; the take is owed.
    QTest::newRow("a mill closed without its take")
        << Turns{{1}, {2}, {3}} << Turns{{22}, {24}}
        << "clicks that leave the turn unfinished [3] (blue, turn 5)";
}

void TestTournament::faults()
{
    QFETCH(Turns, blue);
    QFETCH(Turns, red);
    QFETCH(QString, fault);
    ScriptedPlayer first(blue), second(red);
    const GameResult r = playGame(testing::standardBoard(), first, second, {.firstIsBlue = true});
    QCOMPARE(QString::fromStdString(r.fault), fault);
    QCOMPARE(r.outcome, bench::Outcome::SecondWins);
}

void TestTournament::history()
{
    HistoryChecker first, second;
    for (std::uint64_t seed = 1; seed <= 3; ++seed)
        playGame(testing::standardBoard(), first, second, {.firstIsBlue = true, .seed = seed});
    QCOMPARE(first.faults + second.faults, QStringList());
    QVERIFY(first.turns > 0 && second.turns > 0);
    // Some turn followed moves without a take; else the games tried none of the moving phase.
    QVERIFY(std::max(first.longest, second.longest) > 1);
}

void TestTournament::goals_data()
{
    QTest::addColumn<QString>("pairing");
    QTest::addColumn<int>("wins");
    QTest::addColumn<int>("losses");
    QTest::addColumn<int>("drawn");
    QTest::addColumn<QString>("goal"); // its text; empty for none
    QTest::addColumn<bool>("met");

    const QString won = ">= 98 % won, none lost", hardNormal = ">= 75 % score, none lost";
    const QString easyGreedy = "40 % to 75 % score";
    QTest::newRow("98 won of 100") << "hard-random" << 98 << 0 << 2 << won << true;
    QTest::newRow("97 won") << "hard-greedy" << 97 << 0 << 3 << won << false;
    QTest::newRow("every game but a loss") << "hard-random" << 99 << 1 << 0 << won << false;
    QTest::newRow("draws score halves") << "hard-normal" << 50 << 0 << 50 << hardNormal << true;
    QTest::newRow("a score high enough but a loss")
        << "hard-normal" << 90 << 1 << 9 << hardNormal << false;
    QTest::newRow("a score without the rule on losses")
        << "normal-easy" << 70 << 20 << 10 << ">= 75 % score" << true;
    QTest::newRow("a beginner wins some") << "easy-greedy" << 60 << 30 << 10 << easyGreedy << true;
    QTest::newRow("but not most") << "easy-greedy" << 30 << 60 << 10 << easyGreedy << false;
    QTest::newRow("nor nearly all") << "easy-greedy" << 80 << 20 << 0 << easyGreedy << false;
    QTest::newRow("colours swapped, no goal") << "random-hard" << 0 << 100 << 0 << "" << false;
}

void TestTournament::goals()
{
    QFETCH(QString, pairing);
    QFETCH(int, wins);
    QFETCH(int, losses);
    QFETCH(int, drawn);
    QFETCH(QString, goal);
    QFETCH(bool, met);
    const QStringList names = pairing.split('-');
    const std::optional<Goal> g =
        goalOf(*playerKind(names[0].toStdString()), *playerKind(names[1].toStdString()));
    QCOMPARE(g ? QString::fromStdString(g->text()) : QString(), goal);
    if (!g)
        return;
    Tally tally;
    tally.games = 100;
    tally.wins = wins;
    tally.losses = losses;
    tally.drawn = drawn;
    QCOMPARE(g->met(tally), met);
}

// Every game of the tournament's seeds between its players that need no engine, as the tournament
// draws them, written as a record and read back: the same turns, each to the same position.
void TestTournament::gamesRecordedAndReadBack()
{
    const Board board = testing::standardBoard();
    const PointNames names(board);
    RandomPlayer random;
    GreedyPlayer greedy;
    const std::pair<Player*, Player*> pairings[] = {
        {&random, &greedy}, {&greedy, &random}, {&greedy, &greedy}};
    int ended = 0;
    for (std::uint64_t index = 0; index < std::size(pairings); ++index) {
        for (int i = 0; i < MLYN_RECORDED_GAMES; ++i) {
            const GameSetup setup{.firstIsBlue = i % 2 == 0,
                                  .seed = mixSeeds(mixSeeds(1, index), std::uint64_t(i / 2))};
            auto [first, second] = pairings[index];
            const GameResult played = playGame(board, *first, *second, setup);
            QVERIFY(played.fault.empty());

            NullView view;
            Game game(view);
            game.start(board);
            GameRecord record;
            // What a later turn depends on; a player's clicks may select another stone first.
            const auto position = [](const Game& g) {
                return QStringLiteral("%1 %2 %3/%4 %5 %6")
                    .arg(testing::owners(g))
                    .arg(g.POLOZENE)
                    .arg(g.HRAC1)
                    .arg(g.HRAC2)
                    .arg(g.toAct())
                    .arg(g.winner());
            };
            QStringList positions;
            for (const PlayedTurn& turn : played.played) {
                const Board before = game.A;
                const int mover = game.toAct();
                for (int point : turn.clicks)
                    game.clickPoint(point);
                record.turns.push_back(changeOf(before, game.A, mover));
                positions << position(game);
            }
            ended += game.winner() != Empty;
            const std::string text = writeRecord(record, names);
            const auto read = readRecord(text, board);
            QVERIFY2(std::holds_alternative<Match::State>(read), text.c_str());
            const Match::State& state = std::get<Match::State>(read);
            QCOMPARE(state.turns.size(), played.played.size());
            // The referee and the record's reader judge the game alike.
            const mlyn::Outcome& end = state.outcome;
            const int firstColour = setup.firstIsBlue ? Blue : Red;
            QCOMPARE(played.outcome, !end.over()                 ? bench::Outcome::Unfinished
                                     : end.drawn()               ? bench::Outcome::Drawn
                                     : end.winner == firstColour ? bench::Outcome::FirstWins
                                                                 : bench::Outcome::SecondWins);

            Game again(view);
            again.start(board);
            Match replay(again);
            replay.start();
            for (std::size_t t = 0; t < state.turns.size(); ++t) {
                QCOMPARE(replay.play(state.turns[t]), Match::Played::Made);
                QCOMPARE(position(again), positions[qsizetype(t)]);
            }
        }
    }
    QVERIFY(ended > MLYN_RECORDED_GAMES); // most games were played to their end
}

QTEST_APPLESS_MAIN(TestTournament)
#include "tst_tournament.moc"
