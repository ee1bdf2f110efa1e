// Measures the computer opponent's strength: games of the engine against a random player, a
// greedy one and its own other levels, played by clicking on a game no one watches, as the window
// would; then its speed and depth on fixed positions. Prints two tables of figures against their
// goals. Exits with a failure only when a player broke the rules of the harness (a move that is
// not a complete turn, a winner the game did not announce), never for a missed goal.
#include "board.h"
#include "dataerror.h"
#include "goals.h"
#include "matchrunner.h"
#include "mistakes.h"
#include "players.h"
#include "speedprobe.h"
#include "texttable.h"
#include "tournamentoptions.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace bench;
using namespace mlyn;

using Table = std::vector<std::vector<std::string>>;

// The pattern must take exactly one double; text beyond 63 characters is cut off.
std::string format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// "1 game", "2 games".
std::string counted(int n, const std::string& noun)
{
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// Keeps one decimal, so 1500 microseconds read "1.5 ms".
std::string milliseconds(std::chrono::microseconds t)
{
    return format("%.1f ms", double(t.count()) / 1000);
}

// Prints the settings the run depends on, so that its figures can be compared with another run's.
// The budgets are the levels' move times after scaling.
void printHeader(const TournamentOptions& options)
{
    std::string budgets;
    for (Level level : {Level::Easy, Level::Normal, Level::Hard})
        budgets += std::string(budgets.empty() ? "" : ", ") + levelName(level) + " " +
                   std::to_string(moveTime(level, options.timeScale).count()) + " ms";
    std::printf("Tournament: %d games a pairing, each side blue in half of them; levels' time x%g "
                "(%s a move); unfinished after %d turns; seed %llu; %s at a time, hard searching "
                "with %s\n",
                options.games, options.timeScale, budgets.c_str(), options.maxTurns,
                static_cast<unsigned long long>(options.seed),
                counted(options.threads, "game").c_str(),
                counted(options.searchThreads, "thread").c_str());
    if (options.games < 100 || options.timeScale != 1)
        std::puts("A SHORTENED RUN: the goals are set for 100 games or more at the levels' real "
                  "time (--games 100 --time-scale 1, about an hour)");
    if (options.randomOpenings > 0)
        std::printf("Games of the engine against itself open with %d random turns drawn from the "
                    "game's seed; the two games of a pair share it, with colours swapped\n",
                    options.randomOpenings);
    // The games can take long, so the header is pushed out now even when the output goes to a file
    // or a pipe.
    std::fflush(stdout);
}

// One row for each pairing, in the order of the pairings. Every row must have as many cells as the
// header, because printTable takes its number of columns from the first row.
Table resultsTable(const std::vector<Pairing>& pairings)
{
    Table table{{"Pairing (for the first)", "Games", "Wins", "Losses", "Drawn", "Unfinished",
                 "Score", "Turns", "Time", "Goal", "Meets"}};
    for (const Pairing& p : pairings) {
        const Tally t = tally(p);
        // Only won and lost games count for the mean length. With 3 wins, 1 loss and 200 finished
        // turns the column shows 50; with neither wins nor losses it shows a dash, which also
        // avoids dividing by zero.
        const int finished = t.wins + t.losses;
        // A pairing without a goal shows dashes in the last two columns instead of a verdict.
        const std::optional<Goal> goal = goalOf(p.first, p.second);
        table.push_back({p.name(), std::to_string(t.games), std::to_string(t.wins),
                         std::to_string(t.losses), std::to_string(t.drawn),
                         std::to_string(t.unfinished), format("%.1f %%", 100 * t.score()),
                         finished ? format("%.0f", double(t.finishedTurns) / finished) : "-",
                         format("%.0f s", p.seconds), goal ? goal->text() : "-",
                         goal ? (goal->met(t) ? "yes" : "NO") : "-"});
    }
    return table;
}

// Joins the probes' speed and depth with the move times gathered during the games. The time scale
// must be the one the games were played with, since the limits are worked out from it again here.
Table figuresTable(const SpeedProbes& probes, const RunFigures& run, double timeScale)
{
    Table table{{"Engine figure", "Value", "Goal", "Meets"}};
    // Empty when the probes were switched off, and the row is then left out. The goal is held
    // against CPU time, so other load on the machine weighs less; the wall clock figure is only
    // for information.
    if (!probes.speed.empty()) {
        const Speed speed = nodesPerSecond(probes.speed);
        table.push_back({"Nodes a CPU second, one thread (hard, the positions below, " +
                             std::to_string(SpeedDepth) + " plies)",
                         format("%.2f M", speed.perCpuSecond / 1e6) +
                             format(" (%.2f M a second of wall clock)", speed.perWallSecond / 1e6),
                         ">= 2 M", speed.perCpuSecond >= 2e6 ? "yes" : "NO"});
    }
    // Depth has no goal, so these rows carry dashes and never count as missed.
    for (const Probe& p : probes.depth)
        table.push_back({std::string("Depth completed in 1 s, ") + p.name,
                         std::to_string(p.info.depth) + " plies (" +
                             format("%.2f M nodes, ", double(p.info.nodes) / 1e6) +
                             format("%.2f s of CPU)", p.cpuSeconds),
                         "-", "-"});
    for (Level level : {Level::Easy, Level::Normal, Level::Hard}) {
        const MoveTimes& t = run.times[std::size_t(level)];
        // A level that made no moves gets no row; the mean below would otherwise divide by zero.
        if (t.moves == 0)
            continue;
        // In microseconds like the measured times, so that a move slightly over its budget isn't
        // rounded down to it. With a budget of 100 ms, a longest move of 100.3 ms gives "NO".
        const auto limit = std::chrono::microseconds(moveTime(level, timeScale));
        table.push_back(
            {std::string("Longest move, ") + levelName(level) + " (" + std::to_string(t.moves) +
                 " moves, " + std::to_string(t.overBudget) + " over)",
             milliseconds(t.longest) + " (mean " + milliseconds(t.total / t.moves) + ")",
             "<= " + milliseconds(limit), t.longest <= limit ? "yes" : "NO"});
    }
    return table;
}

// The notes under the tables; the faults of players that broke the harness's rules.
void printNotes(const std::vector<Pairing>& pairings, const TournamentOptions& options,
                const RunFigures& run)
{
    // No more games can run at once than a pairing has, hence the smaller of the two numbers: 8
    // threads with 2 games are reported as 2 games at a time.
    std::printf(
        "\nWins, losses and score are the first-named side's. A game is drawn by the position's "
        "third repetition while\nmoving or 100 turns without a mill, unfinished when still going "
        "after %d turns; either scores a half.\nTurns: the mean length of the won and lost "
        "games. Move times: wall clock around chooseMove,\nwith %s at a time and hard "
        "searching with %s, which kept %.1f of the machine's %u cores busy. Speed and depth:\n"
        "measured alone, before the games\n",
        options.maxTurns, counted(std::min(options.threads, options.games), "game").c_str(),
        counted(options.searchThreads, "thread").c_str(), run.coresBusy,
        std::thread::hardware_concurrency());
    // Summed over all pairings, since the table shows these games only among the unfinished.
    int stuck = 0;
    for (const Pairing& p : pairings)
        stuck += tally(p).stuck;
    if (stuck > 0)
        std::printf("%d games ended with the side to act unable to complete a turn; counted "
                    "unfinished\n",
                    stuck);
    for (const Pairing& p : pairings) {
        for (const std::string& f : tally(p).faults)
            std::printf("FAULT %s: %s\n", p.name().c_str(), f.c_str());
    }
}

// Each game the first-named engine did not win, judged turn by turn by a longer search.
void reportLosses(const std::vector<Pairing>& pairings, const TournamentOptions& options,
                  const Board& board)
{
    for (const Pairing& p : pairings) {
        // Without a level there is no move time to derive the default judging time from, so the
        // pairing is passed over.
        if (!p.first.level)
            continue;
        JudgeLimits judge = options.judge;
        // Applies only when neither a judging time nor a depth was given. The judge then gets ten
        // times the player's own budget: a level with 100 ms a move is judged with 1000 ms. It is
        // set anew for each pairing, as the first player's level may differ.
        if (judge.depth == 0 && judge.time.count() == 0)
            judge.time = 10 * moveTime(*p.first.level, options.timeScale);
        // The temporary strings behind c_str() live until the end of this whole call, so the
        // pointers stay valid while it prints.
        std::printf("\nWhy %s did not win against %s: every turn of its own judged by %s\n",
                    p.first.name.c_str(), p.second.name.c_str(),
                    judge.depth > 0
                        ? ("a search of " + std::to_string(judge.depth) + " plies").c_str()
                        : ("a search of " + std::to_string(judge.time.count()) + " ms").c_str());
        for (std::size_t i = 0; i < p.results.size(); ++i) {
            const GameResult& r = p.results[i];
            // A game ended by a fault is skipped too: its last recorded turn may hold clicks that
            // are not a complete turn, and the fault already explains the loss.
            if (r.outcome == Outcome::FirstWins || !r.fault.empty())
                continue;
            // Games are stored in playing order with the first-named side blue at even indexes, so
            // game 1 is its blue game and game 2 its red one. This must agree with how the colours
            // were dealt when the games were played, or the wrong side's turns would be judged.
            const bool blue = i % 2 == 0;
            const std::string title = p.name() + ", game " + std::to_string(i + 1) + " (" +
                                      p.first.name + (blue ? " blue" : " red") + "): " +
                                      (r.outcome == Outcome::SecondWins ? "lost"
                                       : r.outcome == Outcome::Drawn    ? "drawn"
                                                                        : "unfinished") +
                                      " after " + std::to_string(r.turns) + " turns";
            // The number of random openings goes along because those turns were not the engine's
            // own choice.
            printJudgement(judgeGame(board, r.played, blue ? Blue : Red, p.randomOpenings, judge),
                           r.played, title);
        }
    }
}

} // namespace

// Runs in a fixed order: options, board, probes, games, tables, and last the search for mistakes
// if asked for. The exit status depends on the board loading and on faults, not on the goals.
int main(int argc, char* argv[])
{
    const TournamentOptions options = parseOptions(argc, argv);
    Board board;
    // An unreadable board ends the run here, before any time is spent on searching.
    try {
        board = loadBoard(options.board);
    } catch (const DataError& e) {
        std::fprintf(stderr, "mlyn_tournament: %s: %s\n", options.board.c_str(), e.what());
        return EXIT_FAILURE;
    }
    printHeader(options);

    // Before the games, so that nothing else of ours runs meanwhile.
    const SpeedProbes probes = options.probes ? probeEngine(board) : SpeedProbes{};
    // Stays true when the probes are switched off, so this prints only after the position was
    // really tried.
    if (!probes.middleGameFits)
        std::puts("The middle-game position does not fit this board; left out");

    std::vector<Pairing> pairings = pairingsOf(options);
    // Fills in the results that the tables, the notes and the exit status below all read from the
    // pairings.
    const RunFigures run = playPairings(pairings, options, board);

    std::puts("");
    printTable(resultsTable(pairings));
    std::puts("");
    printTable(figuresTable(probes, run, options.timeScale));
    printNotes(pairings, options, run);
    if (options.whyLost)
        reportLosses(pairings, options, board);
    // Looked at last, so that a run with faults still prints all its figures before it reports
    // failure.
    const bool faults = std::any_of(pairings.begin(), pairings.end(),
                                    [](const Pairing& p) { return !tally(p).faults.empty(); });
    return faults ? EXIT_FAILURE : EXIT_SUCCESS;
}
