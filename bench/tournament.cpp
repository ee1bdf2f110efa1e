// Measures the computer opponent's strength: games of the engine against a random player, a
// greedy one and its own other levels, played by clicking on a game no one watches, as the window
// would; then its speed and depth on fixed positions. Prints two tables of figures against their
// goals. Exits with a failure only when a player broke the rules of the harness (a move that is
// not a complete turn, a winner the game did not announce), never for a missed goal.
#include "board.h"
#include "clickedturns.h"
#include "dataerror.h"
#include "engine.h"
#include "game.h"
#include "hash.h"
#include "mistakes.h"
#include "nullview.h"
#include "pointlist.h"
#include "scores.h"
#include "texttable.h"
#include "turnhistory.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <thread>
#include <time.h>
#include <vector>

namespace {

using namespace bench;
using namespace mlyn;
using Clock = std::chrono::steady_clock;

constexpr int LevelCount = 3;

const char* levelName(Level level)
{
    return level == Level::Easy ? "easy" : level == Level::Normal ? "normal" : "hard";
}

// Neighbouring seeds give unrelated streams.
std::uint64_t mixSeeds(std::uint64_t a, std::uint64_t b) { return mix(mix(a) ^ b); }

struct Options {
    int games = 100;
    double timeScale = 0.1;
    int threads = 2;
    int searchThreads = 1; // of each hard player, as the window's hard searches with its cores
    std::uint64_t seed = 1;
    int maxTurns = 300;
    int randomOpenings = 2;
    std::vector<std::string> pairings{"hard-random", "hard-greedy", "hard-normal", "normal-easy",
                                      "easy-greedy"};
    std::string board = MLYN_BOARD_FILE;
    bool probes = true;
    // Judge every game the first-named engine does not win, with searches this long.
    bool whyLost = false;
    bench::JudgeLimits judge{std::chrono::milliseconds(0), 0, {}};
};

[[noreturn]] void usage(const std::string& problem)
{
    std::fprintf(stderr,
                 "mlyn_tournament: %s\n"
                 "options: --games N (a pairing, even), --time-scale X (of the levels' time),\n"
                 "  --pairings A-B[,C-D...] (players: easy normal hard baseline fitted random\n"
                 "  greedy),\n"
                 "  --threads N (games at a time), --search-threads N (of each hard player),\n"
                 "  --seed N, --max-turns N, --random-openings N, --board FILE,\n"
                 "  --no-probes (skip the speed and depth figures),\n"
                 "  --why-lost [--judge-time MS | --judge-depth N] (find the mistakes in every\n"
                 "  game the first-named engine does not win; ten times its time by default)\n",
                 problem.c_str());
    std::exit(2);
}

double number(const char* name, const char* text, double low, double high)
{
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value >= low && value <= high))
        usage(std::string("bad value for ") + name + ": " + text);
    return value;
}

std::vector<std::string> split(const std::string& text, char by)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(by, from)) != std::string::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

Options parse(int argc, char* argv[])
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--no-probes") {
            o.probes = false;
            continue;
        }
        if (name == "--why-lost") {
            o.whyLost = true;
            continue;
        }
        if (i + 1 >= argc)
            usage(name.rfind("--", 0) == 0 ? name + " needs a value" : "unknown option " + name);
        const char* value = argv[++i];
        if (name == "--games")
            o.games = int(number("--games", value, 1, 100000));
        else if (name == "--time-scale")
            o.timeScale = number("--time-scale", value, 0.001, 100);
        else if (name == "--threads")
            o.threads = int(number("--threads", value, 1, 64));
        else if (name == "--search-threads")
            o.searchThreads = int(number("--search-threads", value, 1, 64));
        else if (name == "--seed")
            o.seed = std::uint64_t(number("--seed", value, 0, 1e15));
        else if (name == "--max-turns")
            o.maxTurns = int(number("--max-turns", value, 1, 100000));
        else if (name == "--random-openings")
            o.randomOpenings = int(number("--random-openings", value, 0, 18));
        else if (name == "--pairings")
            o.pairings = split(value, ',');
        else if (name == "--board")
            o.board = value;
        else if (name == "--judge-time")
            o.judge.time = std::chrono::milliseconds(long(number("--judge-time", value, 1, 1e7)));
        else if (name == "--judge-depth")
            o.judge.depth = int(number("--judge-depth", value, 1, MaxPly - 2));
        else
            usage("unknown option " + name);
    }
    // Each pair of games swaps the colours, so that both sides play blue equally often.
    o.games += o.games % 2;
    return o;
}

// ---- Players ---------------------------------------------------------------------------------

struct MoveTimes {
    std::chrono::microseconds longest{};
    std::chrono::microseconds total{};
    long moves = 0;
    long overBudget = 0;
};

class Player {
public:
    virtual ~Player() = default;
    // The clicks of a complete turn for the side to act; empty when it has none.
    virtual std::vector<int> turn(const Game& game, std::uint64_t seed) = 0;
    // What the last turn's search did, for a player that searches.
    virtual const SearchInfo* lastSearch() const { return nullptr; }
};

class EnginePlayer : public Player {
public:
    EnginePlayer(Level level, double timeScale, int threads, const EngineSettings& settings)
        : m_engine(settings), m_limits(limitsFor(level))
    {
        m_limits.threads = threads;
        const double scaled = double(m_limits.time.count()) * timeScale;
        m_limits.time = std::chrono::milliseconds(std::max(1L, std::lround(scaled)));
    }
    std::vector<int> turn(const Game& game, std::uint64_t seed) override
    {
        SearchLimits limits = m_limits;
        limits.seed = seed;
        const auto begin = Clock::now();
        std::vector<int> clicks = m_engine.chooseMove(game, limits);
        const auto spent =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begin);
        times.longest = std::max(times.longest, spent);
        times.total += spent;
        ++times.moves;
        times.overBudget += spent > m_limits.time;
        return clicks;
    }
    const SearchInfo* lastSearch() const override { return &m_engine.lastSearch(); }
    Level level() const { return m_limits.level; }

    MoveTimes times;

private:
    Engine m_engine;
    SearchLimits m_limits;
};

// A player without the engine: it lists the complete turns by clicking, keeps the ones it likes
// best, and draws one of those from the seed.
class ClickingPlayer : public Player {
public:
    std::vector<int> turn(const Game& game, std::uint64_t seed) override
    {
        NullView view;
        const std::vector<ClickedTurn> turns = turnsByClicking(game, view);
        if (turns.empty())
            return {};
        const std::vector<std::size_t> best = favourites(game, turns);
        std::mt19937_64 random(seed);
        return turns[best[std::uniform_int_distribution<std::size_t>(0, best.size() - 1)(random)]]
            .clicks;
    }

protected:
    // The indexes of the turns liked best, in the order listed; never empty.
    virtual std::vector<std::size_t> favourites(const Game& game,
                                                const std::vector<ClickedTurn>& turns) = 0;
};

// Any complete turn, each distinct resulting position equally likely.
class RandomPlayer : public ClickingPlayer {
protected:
    std::vector<std::size_t> favourites(const Game&, const std::vector<ClickedTurn>& turns) override
    {
        std::vector<std::size_t> all(turns.size());
        std::iota(all.begin(), all.end(), std::size_t{0});
        return all;
    }
};

int stonesInMills(const Game& game, int owner)
{
    int count = 0;
    for (int p = 1; p <= PointCount; ++p)
        count += game.A[p].HRAC == owner && game.JEVMLYNE(p);
    return count;
}

// Looks one turn ahead: a win first, then stones (in hand and on the board) against the
// opponent's, then own stones standing in mills against the opponent's; ties at random.
class GreedyPlayer : public ClickingPlayer {
protected:
    std::vector<std::size_t> favourites(const Game& game,
                                        const std::vector<ClickedTurn>& turns) override
    {
        const int me = game.toAct();
        const int them = me == Blue ? Red : Blue;
        std::vector<std::size_t> best;
        long bestScore = 0;
        for (std::size_t i = 0; i < turns.size(); ++i) {
            const Game& g = turns[i].after;
            const int won = g.winner();
            const long mine = me == Blue ? g.HRAC1 : g.HRAC2;
            const long theirs = me == Blue ? g.HRAC2 : g.HRAC1;
            const long score = won == me     ? 1'000'000
                               : won == them ? -1'000'000
                                             : 100 * (mine - theirs) + stonesInMills(g, me) -
                                                   stonesInMills(g, them);
            if (best.empty() || score > bestScore) {
                best.assign(1, i);
                bestScore = score;
            } else if (score == bestScore) {
                best.push_back(i);
            }
        }
        return best;
    }
};

struct PlayerKind {
    std::string name;
    std::optional<Level> level; // none for the random and the greedy player
    EngineSettings settings;
};

std::optional<PlayerKind> playerKind(const std::string& name)
{
    if (name == "random" || name == "greedy")
        return PlayerKind{name, std::nullopt, {}};
    // The hard level every change is measured against.
    if (name == "baseline")
        return PlayerKind{name, Level::Hard, BaselineSettings};
    // Hard with the weights of the last tuning run, to measure them before they are adopted.
    if (name == "fitted")
        return PlayerKind{name, Level::Hard, {.weights = FittedWeights}};
    if (const auto level = levelFromName(name))
        return PlayerKind{name, level, {}};
    return std::nullopt;
}

std::unique_ptr<Player> makePlayer(const PlayerKind& kind, const Options& options)
{
    if (kind.level)
        return std::make_unique<EnginePlayer>(*kind.level, options.timeScale, options.searchThreads,
                                              kind.settings);
    if (kind.name == "random")
        return std::make_unique<RandomPlayer>();
    return std::make_unique<GreedyPlayer>();
}

// ---- Games -----------------------------------------------------------------------------------

// Drawn: by the draw rules of the game against the computer (a position's third repetition while
// moving, or a hundred turns without a mill); unfinished: still going at the turn limit.
enum class Outcome { FirstWins, SecondWins, Drawn, Unfinished };

struct GameResult {
    Outcome outcome = Outcome::Unfinished;
    int turns = 0;
    bool stuck = false; // the side to act had no complete turn, and no winner was announced
    std::string fault;  // a player that broke the harness's rules loses the game
    std::vector<bench::PlayedTurn> played;
};

std::string describe(const std::vector<int>& clicks)
{
    std::string text = "[";
    text += bench::pointList(clicks);
    text += ']';
    return text;
}

// One game, `first` playing blue when firstIsBlue. The first `randomOpenings` turns are drawn at
// random from the game's seed, whoever's turn it is.
GameResult playGame(const Board& board, Player& first, Player& second, bool firstIsBlue,
                    std::uint64_t gameSeed, int randomOpenings, int maxTurns)
{
    NullView view;
    Game game(view);
    game.start(board);
    RandomPlayer opening;
    TurnHistory history;
    history.start(game, Message{});
    GameResult result;
    const int firstColour = firstIsBlue ? Blue : Red;
    auto lose = [&](int side, const std::string& why) {
        result.outcome = side == firstColour ? Outcome::SecondWins : Outcome::FirstWins;
        result.fault = why + " (" + (side == Blue ? "blue" : "red") + ", turn " +
                       std::to_string(result.turns + 1) + ")";
        return result;
    };
    for (;; ++result.turns) {
        const int won = game.winner();
        if (won != Empty) {
            result.outcome = won == firstColour ? Outcome::FirstWins : Outcome::SecondWins;
            return result;
        }
        if (history.draw() != Draw::None) {
            result.outcome = Outcome::Drawn;
            return result;
        }
        if (result.turns == maxTurns)
            return result;
        const int side = game.toAct();
        Player& player = side == firstColour ? first : second;
        const std::uint64_t seed = mixSeeds(gameSeed, std::uint64_t(result.turns));
        const bool random = result.turns < randomOpenings;
        const std::vector<int> clicks = random ? opening.turn(game, seed) : player.turn(game, seed);
        if (clicks.empty()) {
            NullView scratch;
            if (turnsByClicking(game, scratch).empty()) {
                result.stuck = true;
                return result;
            }
            return lose(side, "no move although the game goes on");
        }
        bench::PlayedTurn& record = result.played.emplace_back();
        record.clicks = clicks;
        if (const SearchInfo* info = player.lastSearch(); info && !random) {
            record.depth = info->depth;
            record.score = info->score;
        }
        for (std::size_t i = 0; i < clicks.size(); ++i) {
            const int p = clicks[i];
            if (p < 1 || p > PointCount)
                return lose(side, "clicks outside the points " + describe(clicks));
            if (game.winner() != Empty || game.toAct() != side)
                return lose(side, "clicks beyond the end of the turn " + describe(clicks));
            game.clickPoint(p);
            history.update(game, Message{});
        }
        if (game.winner() == Empty && game.toAct() == side)
            return lose(side, "clicks that leave the turn unfinished " + describe(clicks));
    }
}

struct Pairing {
    std::string name;
    PlayerKind first, second;
    int randomOpenings = 0;
    std::vector<GameResult> results;
    double seconds = 0;
};

struct Tally {
    int wins = 0, losses = 0, drawn = 0, unfinished = 0, stuck = 0;
    long finishedTurns = 0;
    std::vector<std::string> faults;
};

Tally tally(const Pairing& pairing)
{
    Tally t;
    for (const GameResult& r : pairing.results) {
        t.wins += r.outcome == Outcome::FirstWins;
        t.losses += r.outcome == Outcome::SecondWins;
        t.drawn += r.outcome == Outcome::Drawn;
        t.unfinished += r.outcome == Outcome::Unfinished;
        t.stuck += r.stuck;
        if (r.outcome == Outcome::FirstWins || r.outcome == Outcome::SecondWins)
            t.finishedTurns += r.turns;
        if (!r.fault.empty())
            t.faults.push_back(r.fault);
    }
    return t;
}

// Plays the pairing's games on `threads` workers, each with players of its own.
void play(Pairing& pairing, const Options& options, const Board& board, std::size_t index,
          std::array<MoveTimes, LevelCount>& times)
{
    pairing.results.assign(std::size_t(options.games), {});
    std::atomic<int> next{0};
    std::mutex merge;
    auto worker = [&] {
        const std::unique_ptr<Player> first = makePlayer(pairing.first, options);
        const std::unique_ptr<Player> second = makePlayer(pairing.second, options);
        for (int i; (i = next++) < options.games;) {
            // Both games of a pair share the seed, and with it the opening, with colours swapped.
            const std::uint64_t seed =
                mixSeeds(mixSeeds(options.seed, index), std::uint64_t(i / 2));
            pairing.results[std::size_t(i)] = playGame(board, *first, *second, i % 2 == 0, seed,
                                                       pairing.randomOpenings, options.maxTurns);
        }
        const std::lock_guard lock(merge);
        for (Player* p : {first.get(), second.get()}) {
            if (const auto* e = dynamic_cast<const EnginePlayer*>(p)) {
                MoveTimes& t = times[std::size_t(e->level())];
                t.longest = std::max(t.longest, e->times.longest);
                t.total += e->times.total;
                t.moves += e->times.moves;
                t.overBudget += e->times.overBudget;
            }
        }
    };
    const auto begin = Clock::now();
    std::vector<std::thread> workers;
    for (int w = 1; w < std::min(options.threads, options.games); ++w)
        workers.emplace_back(worker);
    worker();
    for (std::thread& t : workers)
        t.join();
    pairing.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
}

// ---- Fixed positions -------------------------------------------------------------------------

struct Probe {
    const char* name;
    SearchInfo info;
    double cpuSeconds; // of this thread, so that other load on the machine does not count
};

// Deep enough that the two positions together take about half a second or more, so that the
// engine's set-up and the clock's resolution count for little.
constexpr int SpeedDepth = 12;

// A moving-phase position, blue to move, seven stones a side and no mill standing: rows of the
// board from the top, '.' empty, 'b' blue, 'r' red.
constexpr const char* MiddleGame = "rb. .br b.r .b.rb. rb. .r. .br";

std::optional<Game> middleGame(const Board& board, View& view)
{
    Game game(view);
    game.start(board);
    game.HRAC1 = game.HRAC2 = 0;
    int p = 0;
    for (const char c : std::string_view(MiddleGame)) {
        if (c == ' ')
            continue;
        game.A[++p].HRAC = c == 'b' ? Blue : c == 'r' ? Red : Empty;
    }
    game.POLOZENE = Placements + 1;
    for (int q = 1; q <= PointCount; ++q) {
        game.HRAC1 += game.A[q].HRAC == Blue;
        game.HRAC2 += game.A[q].HRAC == Red;
    }
    NullView scratch;
    if (game.winner() != Empty || turnsByClicking(game, scratch).empty())
        return std::nullopt;
    return game;
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A hard search of `game` for at most a second, or to `depth` plies when above 0.
Probe search(const char* name, const Game& game, int depth = 0)
{
    Engine engine;
    SearchLimits second = limitsFor(Level::Hard);
    second.time = std::chrono::seconds(1);
    const double begin = threadCpuSeconds();
    engine.chooseMove(game, depth > 0 ? limitsAtDepth(Level::Hard, depth) : second);
    return {name, engine.lastSearch(), threadCpuSeconds() - begin};
}

// ---- Output ----------------------------------------------------------------------------------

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

std::string milliseconds(std::chrono::microseconds t)
{
    return format("%.1f ms", double(t.count()) / 1000);
}

// Each game the first-named engine did not win, judged turn by turn by a longer search.
void reportLosses(const std::vector<Pairing>& pairings, const Options& options, const Board& board)
{
    for (const Pairing& p : pairings) {
        if (!p.first.level)
            continue;
        bench::JudgeLimits judge = options.judge;
        if (judge.depth == 0 && judge.time.count() == 0)
            judge.time = 10 * std::chrono::milliseconds(std::max(
                                  1L, std::lround(double(limitsFor(*p.first.level).time.count()) *
                                                  options.timeScale)));
        std::printf("\nWhy %s did not win against %s: every turn of its own judged by %s\n",
                    p.first.name.c_str(), p.second.name.c_str(),
                    judge.depth > 0
                        ? ("a search of " + std::to_string(judge.depth) + " plies").c_str()
                        : ("a search of " + std::to_string(judge.time.count()) + " ms").c_str());
        for (std::size_t i = 0; i < p.results.size(); ++i) {
            const GameResult& r = p.results[i];
            if (r.outcome == Outcome::FirstWins || !r.fault.empty())
                continue;
            const bool blue = i % 2 == 0;
            const std::string title = p.name + ", game " + std::to_string(i + 1) + " (" +
                                      p.first.name + (blue ? " blue" : " red") + "): " +
                                      (r.outcome == Outcome::SecondWins ? "lost"
                                       : r.outcome == Outcome::Drawn    ? "drawn"
                                                                        : "unfinished") +
                                      " after " + std::to_string(r.turns) + " turns";
            bench::printJudgement(
                bench::judgeGame(board, r.played, blue ? Blue : Red, p.randomOpenings, judge),
                r.played, title);
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    const Options options = parse(argc, argv);
    Board board;
    try {
        board = loadBoard(options.board);
    } catch (const DataError& e) {
        std::fprintf(stderr, "mlyn_tournament: %s: %s\n", options.board.c_str(), e.what());
        return EXIT_FAILURE;
    }

    std::vector<Pairing> pairings;
    for (const std::string& text : options.pairings) {
        const std::vector<std::string> names = split(text, '-');
        const auto first = names.size() == 2 ? playerKind(names[0]) : std::nullopt;
        const auto second = names.size() == 2 ? playerKind(names[1]) : std::nullopt;
        if (!first || !second)
            usage("bad pairing " + text);
        Pairing p;
        p.name = first->name + " vs " + second->name;
        p.first = *first;
        p.second = *second;
        // Two searches with the same limits would play the same game over and over.
        p.randomOpenings = first->level && second->level ? options.randomOpenings : 0;
        pairings.push_back(std::move(p));
    }

    std::array<std::chrono::milliseconds, LevelCount> budget{};
    std::string budgets;
    for (Level level : {Level::Easy, Level::Normal, Level::Hard}) {
        budget[std::size_t(level)] = std::chrono::milliseconds(
            std::max(1L, std::lround(double(limitsFor(level).time.count()) * options.timeScale)));
        budgets += std::string(budgets.empty() ? "" : ", ") + levelName(level) + " " +
                   std::to_string(budget[std::size_t(level)].count()) + " ms";
    }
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
    std::fflush(stdout);

    // Single-threaded, before the games, so that nothing else of ours runs meanwhile.
    // The speed comes from searches of fixed depth: a one-second search stops at the first
    // iteration that ends past its share of the time, and the iterations differ in speed, so its
    // figure jumped by a third from run to run with the iteration it stopped in.
    std::vector<Probe> probes, speed;
    if (options.probes) {
        NullView view;
        Game opening(view);
        opening.start(board);
        probes.push_back(search("opening, empty board", opening));
        speed.push_back(search("opening", opening, SpeedDepth));
        if (const std::optional<Game> middle = middleGame(board, view)) {
            probes.push_back(search("middle game, 7 v 7 moving", *middle));
            speed.push_back(search("middle game", *middle, SpeedDepth));
        } else {
            std::puts("The middle-game position does not fit this board; left out");
        }
    }

    std::array<MoveTimes, LevelCount> times{};
    const double cpuBefore = processCpuSeconds();
    double wall = 0;
    for (std::size_t i = 0; i < pairings.size(); ++i) {
        play(pairings[i], options, board, i, times);
        std::fprintf(stderr, "%s: %d games in %.1f s\n", pairings[i].name.c_str(), options.games,
                     pairings[i].seconds);
        std::fflush(stderr);
        wall += pairings[i].seconds;
    }
    const int threads = std::min(options.threads, options.games);
    const double coresBusy = wall > 0 ? (processCpuSeconds() - cpuBefore) / wall : 0;

    std::vector<std::vector<std::string>> results{{"Pairing (for the first)", "Games", "Wins",
                                                   "Losses", "Drawn", "Unfinished", "Score",
                                                   "Turns", "Time", "Goal", "Meets"}};
    std::vector<std::string> faults;
    int stuck = 0;
    for (const Pairing& p : pairings) {
        const Tally t = tally(p);
        const int games = int(p.results.size());
        const double score = (t.wins + 0.5 * (t.drawn + t.unfinished)) / games;
        const int finished = t.wins + t.losses;
        std::string goal = "-", meets = "-";
        if (p.name == "hard vs random" || p.name == "hard vs greedy") {
            goal = ">= 98 % won, none lost";
            meets = t.wins >= 0.98 * games && t.losses == 0 ? "yes" : "NO";
        } else if (p.name == "hard vs normal") {
            goal = ">= 75 % score, none lost";
            meets = score >= 0.75 && t.losses == 0 ? "yes" : "NO";
        } else if (p.name == "normal vs easy") {
            goal = ">= 75 % score";
            meets = score >= 0.75 ? "yes" : "NO";
        } else if (p.name == "hard vs baseline") {
            goal = ">= 55 % score";
            meets = score >= 0.55 ? "yes" : "NO";
        } else if (p.name == "easy vs greedy") {
            // The greedy player plays as a beginner does: it should win some games, not most.
            goal = "40 % to 75 % score";
            meets = score >= 0.40 && score <= 0.75 ? "yes" : "NO";
        }
        results.push_back({p.name, std::to_string(games), std::to_string(t.wins),
                           std::to_string(t.losses), std::to_string(t.drawn),
                           std::to_string(t.unfinished), format("%.1f %%", 100 * score),
                           finished ? format("%.0f", double(t.finishedTurns) / finished) : "-",
                           format("%.0f s", p.seconds), goal, meets});
        for (const std::string& f : t.faults)
            faults.push_back(p.name + ": " + f);
        stuck += t.stuck;
    }
    std::puts("");
    bench::printTable(results);

    std::vector<std::vector<std::string>> figures{{"Engine figure", "Value", "Goal", "Meets"}};
    if (!probes.empty()) {
        std::uint64_t nodes = 0;
        double seconds = 0, cpu = 0;
        for (const Probe& p : speed) {
            nodes += p.info.nodes;
            seconds += double(p.info.elapsed.count()) / 1e6;
            cpu += p.cpuSeconds;
        }
        const double perSecond = cpu > 0 ? double(nodes) / cpu : 0;
        const double perWallSecond = seconds > 0 ? double(nodes) / seconds : 0;
        figures.push_back({"Nodes a CPU second, one thread (hard, the positions below, " +
                               std::to_string(SpeedDepth) + " plies)",
                           format("%.2f M", perSecond / 1e6) +
                               format(" (%.2f M a second of wall clock)", perWallSecond / 1e6),
                           ">= 2 M", perSecond >= 2e6 ? "yes" : "NO"});
        for (const Probe& p : probes)
            figures.push_back({std::string("Depth completed in 1 s, ") + p.name,
                               std::to_string(p.info.depth) + " plies (" +
                                   format("%.2f M nodes, ", double(p.info.nodes) / 1e6) +
                                   format("%.2f s of CPU)", p.cpuSeconds),
                               "-", "-"});
    }
    for (Level level : {Level::Easy, Level::Normal, Level::Hard}) {
        const MoveTimes& t = times[std::size_t(level)];
        if (t.moves == 0)
            continue;
        const auto limit = std::chrono::microseconds(budget[std::size_t(level)]);
        figures.push_back(
            {std::string("Longest move, ") + levelName(level) + " (" + std::to_string(t.moves) +
                 " moves, " + std::to_string(t.overBudget) + " over)",
             milliseconds(t.longest) + " (mean " + milliseconds(t.total / t.moves) + ")",
             "<= " + milliseconds(limit), t.longest <= limit ? "yes" : "NO"});
    }
    std::puts("");
    bench::printTable(figures);

    std::printf(
        "\nWins, losses and score are the first-named side's. A game is drawn by the position's "
        "third repetition while\nmoving or 100 turns without a mill, unfinished when still going "
        "after %d turns; either scores a half.\nTurns: the mean length of the won and lost "
        "games. Move times: wall clock around chooseMove,\nwith %s at a time and hard "
        "searching with %s, which kept %.1f of the machine's %u cores busy. Speed and depth:\n"
        "measured alone, before the games\n",
        options.maxTurns, counted(threads, "game").c_str(),
        counted(options.searchThreads, "thread").c_str(), coresBusy,
        std::thread::hardware_concurrency());
    if (stuck > 0)
        std::printf("%d games ended with the side to act unable to complete a turn; counted "
                    "unfinished\n",
                    stuck);
    for (const std::string& f : faults)
        std::printf("FAULT %s\n", f.c_str());
    if (options.whyLost)
        reportLosses(pairings, options, board);
    return faults.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
}
