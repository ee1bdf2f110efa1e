// Measures how the normal and hard levels vary their play and what it costs them: the distinct
// openings of games from the start with the levels' variety off and on, then matches of the
// levels with it off and on, on the same seeds, with each score's 95 % interval.
//   mlyn_variety [--games N] [--openings-time-scale X] [--hard-normal N] [--normal-easy N]
//                [--time-scale X] [--seed N]
//                [--threads N] [--margins PLACING,MOVING[,PLACEMENTS]] [--no-openings]
//                [--no-hard-openings]
//                [--no-strength]
//                [--head-to-head N] [--level normal|hard]
#include "board.h"
#include "dataerror.h"
#include "engine.h"
#include "matchrunner.h"
#include "players.h"
#include "texttable.h"
#include "tournamentoptions.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace bench;
using namespace mlyn;

// The turns whose sequences are counted: the placing phase's first half, where a line learnt
// by heart would start.
constexpr int OpeningTurns = 10;

// parse fills this once and the rest of the program reads it as const. The game counts hold for
// one setting of the variety, so each count is played twice, fixed and varied, except for
// headToHead, where the two settings meet in the same games.
struct Options {
    int games = 100;
    int hardNormal = 100;
    int normalEasy = 200;
    // The openings' own: at a tenth of their time the levels answer by the clock, not by depth.
    double openingsTimeScale = 0.5;
    TournamentOptions match;
    VarietyMargins margins = DefaultMargins;
    bool openings = true;
    // Only matters while openings is true: it drops the hard level's row and leaves the normal
    // one.
    bool hardOpenings = true;
    bool strength = true;
    int headToHead = 0; // games of each level varied against itself fixed
    std::vector<Level> headToHeadLevels{Level::Normal, Level::Hard};
};

// Exits with status 2, apart from the EXIT_FAILURE that main returns for an unreadable board. The
// callers in parse count on it not returning: they go on to read the value or the level that they
// have just found missing.
[[noreturn]] void usage(const char* problem)
{
    std::fprintf(
        stderr,
        "mlyn_variety: %s\noptions: --games N (of the openings), --hard-normal N,\n"
        "  --normal-easy N (games of the matches), --time-scale X, --seed N, --threads N,\n"
        "  --margins PLACING,MOVING[,PLACEMENTS] (hundredths of a stone; the placements\n"
        "  from the first with PLACING), --no-strength,\n"
        "  --head-to-head N (games of each level varied against itself fixed), --level L\n",
        problem);
    std::exit(2);
}

// Options without a value are dealt with first; whatever is left takes the next argument as its
// value. A repeated option overwrites the earlier one.
Options parse(int argc, char* argv[])
{
    Options o;
    o.match.board = MLYN_BOARD_FILE;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // These must be caught before the value is read, or they would swallow the next option.
        // The nested conditional picks one of three bool members as an lvalue, and the assignment
        // clears that one.
        if (name == "--no-strength" || name == "--no-openings" || name == "--no-hard-openings") {
            (name == "--no-strength"   ? o.strength
             : name == "--no-openings" ? o.openings
                                       : o.hardOpenings) = false;
            continue;
        }
        if (i + 1 >= argc)
            usage(("unknown option or no value: " + name).c_str());
        const char* value = argv[++i];
        char* end = nullptr;
        const double number = std::strtod(value, &end);
        // The whole text has to be a number above zero, so "12x" and "0" both fail. A stage is
        // left out by its --no- option, not by a count of 0.
        const bool numeric = end != value && *end == '\0' && number > 0;
        // The level and the margins come before the numeric test, since "hard" and "30,20" are
        // valid values that strtod does not read to the end.
        if (name == "--level") {
            const std::optional<Level> level = levelFromName(value);
            if (!level || *level == Level::Easy)
                usage("the head-to-head's level is normal or hard");
            o.headToHeadLevels = {*level};
        } else if (name == "--margins") {
            // sscanf returns how many numbers it read, and two are enough: "30,20" sets the
            // margins and leaves placingTurns as it was, while "30" gives 1 and is refused. Zero
            // is allowed here, unlike for the plain numbers.
            if (std::sscanf(value, "%d,%d,%d", &o.margins.placing, &o.margins.moving,
                            &o.margins.placingTurns) < 2 ||
                o.margins.placing < 0 || o.margins.moving < 0 || o.margins.placingTurns < 0)
                usage("bad margins");
        } else if (!numeric) {
            usage(("bad value for " + name).c_str());
        } else if (name == "--games") {
            // The conversion drops any fraction: 7.9 becomes 7, which the rounding below then
            // makes 8.
            o.games = int(number);
        } else if (name == "--hard-normal") {
            o.hardNormal = int(number);
        } else if (name == "--head-to-head") {
            o.headToHead = int(number);
        } else if (name == "--normal-easy") {
            o.normalEasy = int(number);
        } else if (name == "--openings-time-scale") {
            o.openingsTimeScale = number;
        } else if (name == "--time-scale") {
            o.match.timeScale = number;
        } else if (name == "--seed") {
            o.match.seed = std::uint64_t(number);
        } else if (name == "--threads") {
            o.match.threads = int(number);
        } else {
            usage(("unknown option " + name).c_str());
        }
    }
    // Odd counts go up to the next even one, 101 to 102, so that in the openings, where colours
    // alternate by game, each side has blue equally often. A count of 0 stays 0, which keeps the
    // head-to-head off by default.
    o.games += o.games % 2;
    o.hardNormal += o.hardNormal % 2;
    o.normalEasy += o.normalEasy % 2;
    o.headToHead += o.headToHead % 2;
    return o;
}

// Works on a copy, so callers may change the result, as printHeadToHead does with the name. The
// dereference needs each level's name to be one that playerKind knows.
PlayerKind kind(Level level, bool vary, const VarietyMargins& margins)
{
    PlayerKind k = *playerKind(levelName(level));
    k.vary = vary;
    k.settings.margins = margins;
    return k;
}

// The pairing carries the games' results, which estimate and record read; the figures carry the
// move times by level.
struct Played {
    Pairing pairing;
    RunFigures figures;
};

// The games of one pairing on the seeds of the options, whatever else is played before it.
Played play(const Options& o, const PlayerKind& first, const PlayerKind& second, int games,
            int openings, int maxTurns, const Board& board)
{
    // A copy, so that the count and the turn limit can differ from call to call while seed,
    // threads and time scale stay the same. This is what lets a fixed and a varied match be
    // compared.
    TournamentOptions match = o.match;
    match.games = games;
    match.maxTurns = maxTurns;
    std::vector<Pairing> pairings(1);
    pairings[0].first = first;
    pairings[0].second = second;
    pairings[0].randomOpenings = openings;
    Played played;
    played.figures = playPairings(pairings, match, board);
    // Only after playPairings has returned, since it leaves the results in the pairing that is
    // moved out here.
    played.pairing = std::move(pairings[0]);
    return played;
}

// The distinct openings of games from the start, each between engines new to it, as the first
// game after the program starts: an engine kept from game to game answers from its table too.
int distinctOpenings(const Options& o, Level first, Level second, bool vary, const Board& board)
{
    const PlayerKind firstKind = kind(first, vary, o.margins);
    const PlayerKind secondKind = kind(second, vary, o.margins);
    // Indexed by game, then turn, then click. All slots exist before a thread starts, and each
    // worker writes only to the slots of the games it drew, so no lock is needed and no slot
    // moves.
    std::vector<std::vector<std::vector<int>>> openings(std::size_t(o.games));
    std::atomic<int> next{0};
    auto worker = [&] {
        // The atomic increment hands out each game once, whichever thread asks. Every worker stops
        // at its first number past the end, so 100 games on 3 threads leave the counter at 103.
        for (int i; (i = next++) < o.games;) {
            const auto a = makePlayer(firstKind, o.openingsTimeScale, 1);
            const auto b = makePlayer(secondKind, o.openingsTimeScale, 1);
            const GameSetup setup{.firstIsBlue = i % 2 == 0,
                                  // A seed of its own: two games of one level against itself
                                  // with one seed would be one game.
                                  .seed = mixSeeds(o.match.seed, std::uint64_t(i)),
                                  .randomOpenings = 0,
                                  .maxTurns = OpeningTurns};
            for (const PlayedTurn& t : playGame(board, *a, *b, setup).played)
                openings[std::size_t(i)].push_back(t.clicks);
        }
    };
    std::vector<std::thread> workers;
    // Starts at 1 because the calling thread works too: with 4 threads, three are started here.
    for (int w = 1; w < o.match.threads; ++w)
        workers.emplace_back(worker);
    worker();
    // The results may be read only after every join, and the workers use this function's locals by
    // reference.
    for (std::thread& t : workers)
        t.join();
    // The set compares whole sequences, so two games that part only in the tenth turn count as two
    // openings. Which side had blue is not part of the comparison.
    return int(std::set(openings.begin(), openings.end()).size());
}

// Both numbers are always passed; a pattern with a single conversion ignores the second. Patterns
// may hold only conversions for double, and text beyond 95 bytes is cut off.
std::string format(const char* pattern, double a, double b = 0)
{
    char text[96];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// The first-named side's mean score and the half-width of its 95 % interval, from the spread of
// the games' own scores.
struct Estimate {
    double mean = 0, half = 0;
};

Estimate estimate(const Pairing& p)
{
    std::vector<double> scores;
    // Whatever is not a win for either side scores a half, which agrees with record, where
    // unfinished games join the draws.
    for (const GameResult& r : p.results)
        scores.push_back(r.outcome == Outcome::FirstWins    ? 1
                         : r.outcome == Outcome::SecondWins ? 0
                                                            : 0.5);
    const double n = double(scores.size());
    double mean = 0;
    for (double s : scores)
        mean += s / n;
    double squares = 0;
    for (double s : scores)
        squares += (s - mean) * (s - mean);
    // Dividing by n - 1 estimates the spread from a sample. A single game has none to show, so it
    // gets 0 instead of a division by zero.
    const double sd = n > 1 ? std::sqrt(squares / (n - 1)) : 0;
    return {mean, 1.96 * sd / std::sqrt(n)};
}

std::string scoreText(const Estimate& e)
{
    return format("%.1f %% ± %.1f", 100 * e.mean, 100 * e.half);
}

std::string record(const Pairing& p)
{
    const Tally t = tally(p);
    return std::to_string(t.wins) + "-" + std::to_string(t.losses) + "-" +
           std::to_string(t.drawn + t.unfinished);
}

// The counts are in microseconds: a total of 50000 over 20 moves prints as 2.5 ms. A level that
// made no move gets a dash, which also avoids dividing by zero.
std::string moveTimes(const RunFigures& f, Level level)
{
    const MoveTimes& t = f.times[std::size_t(level)];
    if (t.moves == 0)
        return "-";
    return format("%.1f ms", double(t.total.count()) / 1000 / double(t.moves)) +
           format(" (longest %.0f ms)", double(t.longest.count()) / 1000);
}

void printOpenings(const Options& o, const Board& board)
{
    const std::pair<Level, Level> openingPairs[] = {{Level::Normal, Level::Normal},
                                                    {Level::Hard, Level::Normal}};
    std::vector<std::vector<std::string>> openings{
        {"Pairing", "Games", "Distinct openings, fixed", "Distinct openings, varied"}};
    for (const auto& [first, second] : openingPairs) {
        if (first == Level::Hard && !o.hardOpenings)
            continue;
        std::vector<std::string> row{std::string(levelName(first)) + " vs " + levelName(second),
                                     std::to_string(o.games)};
        // Fixed first, then varied, to match the order of the column headings.
        for (bool vary : {false, true})
            row.push_back(std::to_string(distinctOpenings(o, first, second, vary, board)));
        openings.push_back(row);
    }
    printTable(openings);
    std::printf(
        "\nAn opening: the clicks of the first %d turns of a game from the start, with no "
        "random turns, the levels' time\nx%g, between engines new to the game; colours alternate "
        "from game to game. Fixed: the levels'\nvariety off (SearchLimits::vary false)\n",
        OpeningTurns, o.openingsTimeScale);
    // Output to a file or a pipe is buffered, and the next stage may run long; the flush shows
    // this table before it starts.
    std::fflush(stdout);
}

// Plays each match twice, with the variety off and then on for both sides, everything else being
// equal, and puts the two scores in one row. The 300 in the text below is written out by hand and
// has to follow the turn limit passed to play.
void printStrength(const Options& o, const Board& board)
{
    std::puts("");
    struct Match {
        Level first, second;
        int games;
    };
    const Match matches[] = {{Level::Hard, Level::Normal, o.hardNormal},
                             {Level::Normal, Level::Easy, o.normalEasy}};
    std::vector<std::vector<std::string>> strength{
        {"Pairing (for the first)", "Games", "Fixed: W-L-D", "score (95 %)", "Varied: W-L-D",
         "score (95 %)", "Difference (95 %)", "Move, fixed", "Move, varied"}};
    for (const Match& m : matches) {
        // Random openings, as the tournament plays the levels against each other: with the
        // variety off every pair of games would be one game.
        const Played fixed =
            play(o, kind(m.first, false, o.margins), kind(m.second, false, o.margins), m.games,
                 o.match.randomOpenings, 300, board);
        const Played varied =
            play(o, kind(m.first, true, o.margins), kind(m.second, true, o.margins), m.games,
                 o.match.randomOpenings, 300, board);
        const Estimate before = estimate(fixed.pairing);
        const Estimate after = estimate(varied.pairing);
        // The difference's half-width is the root of the summed squares, as for independent
        // estimates: halves of 0.06 and 0.08 give 10.0 points. The times are looked up by level,
        // and the two sides of a match have different levels, so they are the first side's alone.
        strength.push_back({fixed.pairing.name(), std::to_string(m.games), record(fixed.pairing),
                            scoreText(before), record(varied.pairing), scoreText(after),
                            format("%+.1f ± %.1f", 100 * (after.mean - before.mean),
                                   100 * std::hypot(before.half, after.half)),
                            moveTimes(fixed.figures, m.first), moveTimes(varied.figures, m.first)});
    }
    printTable(strength);
    std::printf(
        "\nW-L-D: the first-named side's wins, losses and draws (unfinished after 300 turns "
        "counted drawn); the score\ncounts a draw a half. Both sides vary, or neither; the "
        "two matches play the same seeds, each game opening\nwith %d random turns. Move: "
        "the first-named level's mean time a move by the wall clock\n",
        o.match.randomOpenings);
    std::fflush(stdout);
}

void printHeadToHead(const Options& o, const Board& board)
{
    std::puts("");
    std::vector<std::vector<std::string>> heads{
        {"Pairing (for the first)", "Games", "W-L-D", "score (95 %)"}};
    for (Level level : o.headToHeadLevels) {
        PlayerKind varied = kind(level, true, o.margins);
        // Both sides are the same level, so without the suffixes the row's name would not tell
        // which of them the score belongs to.
        varied.name += " varied";
        PlayerKind fixed = kind(level, false, o.margins);
        fixed.name += " fixed";
        const Played p = play(o, varied, fixed, o.headToHead, o.match.randomOpenings, 300, board);
        heads.push_back({p.pairing.name(), std::to_string(o.headToHead), record(p.pairing),
                         scoreText(estimate(p.pairing))});
    }
    printTable(heads);
    std::puts("\nEach level with its variety on against itself with it off, on the seeds above: "
              "50 % is no cost");
}

} // namespace

int main(int argc, char* argv[])
{
    const Options o = parse(argc, argv);
    // Declared outside the try block because the stages below use it. It is loaded before anything
    // is printed, so a bad board file leaves standard output empty.
    Board board;
    try {
        board = loadBoard(o.match.board);
    } catch (const DataError& e) {
        std::fprintf(stderr, "mlyn_variety: %s: %s\n", o.match.board.c_str(), e.what());
        return EXIT_FAILURE;
    }
    // The cast is there for %llu, since the type behind a 64-bit integer differs between
    // platforms.
    std::printf("Variety of the levels: margins %d (the first %d placements) and %d (the rest) "
                "hundredths of a stone; levels' time x%g; seed %llu; %d games at a time\n\n",
                o.margins.placing, o.margins.placingTurns, o.margins.moving, o.match.timeScale,
                static_cast<unsigned long long>(o.match.seed), o.match.threads);

    if (o.openings)
        printOpenings(o, board);
    if (o.strength)
        printStrength(o, board);
    if (o.headToHead > 0)
        printHeadToHead(o, board);
    return EXIT_SUCCESS;
}
