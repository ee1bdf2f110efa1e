/*
 * Turns a player's name into a PlayerKind, builds a player from it, and has that player pick the
 * clicks of a turn. An engine player copies its stored limits for each turn, adds the turn's seed
 * and mill count, and times the search into its running totals. The clicking players share one
 * turn routine and differ only in favourites, which narrows the listed turns before the seed draws
 * one.
 */
#include "players.h"

#include "nullview.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace bench {

using namespace mlyn;

namespace {

using Clock = std::chrono::steady_clock;

int stonesInMills(const Game& game, int owner)
{
    int count = 0;
    for (int p = 1; p <= PointCount; ++p)
        count += game.A[p].HRAC == owner && game.JEVMLYNE(p);
    return count;
}

} // namespace

std::chrono::milliseconds moveTime(Level level, double timeScale)
{
    // A level time of 1000 at scale 0.0001 gives 0.1, which rounds to 0 and is then raised to 1.
    const double scaled = double(limitsFor(level).time.count()) * timeScale;
    return std::chrono::milliseconds(std::max(1L, std::lround(scaled)));
}

void MoveTimes::add(const MoveTimes& other)
{
    longest = std::max(longest, other.longest);
    total += other.total;
    moves += other.moves;
    overBudget += other.overBudget;
}

EnginePlayer::EnginePlayer(Level level, double timeScale, int threads,
                           const EngineSettings& settings, bool vary)
    : m_engine(settings), m_limits(limitsFor(level))
{
    m_limits.vary = vary;
    m_limits.threads = threads;
    m_limits.time = moveTime(level, timeScale);
}

std::vector<int> EnginePlayer::turn(const Game& game, std::span<const GameState> history,
                                    int withoutMill, std::uint64_t seed)
{
    // Working on a copy keeps one turn's seed and mill count out of m_limits.
    SearchLimits limits = m_limits;
    limits.seed = seed;
    limits.turnsWithoutMill = withoutMill;
    const auto begin = Clock::now();
    std::vector<int> clicks = m_engine.chooseMove(game, limits, history);
    const auto spent = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begin);
    times.longest = std::max(times.longest, spent);
    times.total += spent;
    ++times.moves;
    // The duration comparison converts units: with a 100 ms budget, 100000 microseconds is within
    // it and 100001 is over.
    times.overBudget += spent > m_limits.time;
    return clicks;
}

std::vector<int> ClickingPlayer::turn(const Game& game, std::span<const GameState>, int,
                                      std::uint64_t seed)
{
    NullView view;
    const std::vector<ClickedTurn> turns = turnsByClicking(game, view);
    if (turns.empty())
        return {};
    // The list must not be empty, or best.size() - 1 below would wrap around; the early return
    // above ensures favourites gets at least one turn.
    const std::vector<std::size_t> best = favourites(game, turns);
    // A fresh generator for each call makes the draw depend on the seed and the list, not on
    // earlier turns.
    std::mt19937_64 random(seed);
    return turns[best[std::uniform_int_distribution<std::size_t>(0, best.size() - 1)(random)]]
        .clicks;
}

std::vector<std::size_t> RandomPlayer::favourites(const Game&,
                                                  const std::vector<ClickedTurn>& turns)
{
    std::vector<std::size_t> all(turns.size());
    std::iota(all.begin(), all.end(), std::size_t{0});
    return all;
}

std::vector<std::size_t> GreedyPlayer::favourites(const Game& game,
                                                  const std::vector<ClickedTurn>& turns)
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
        // Leading 7 stones to 6 with 0 against 3 in mills scores 97, still ahead of 6 to 6 with 3
        // against 0, which scores 3.
        const long score =
            won == me     ? 1'000'000
            : won == them ? -1'000'000
                          : 100 * (mine - theirs) + stonesInMills(g, me) - stonesInMills(g, them);
        // The first turn is taken whatever its score, since bestScore starts at 0 and every score
        // may be negative.
        if (best.empty() || score > bestScore) {
            // A better score drops the earlier ties: scores 5, 7, 7, 3 leave indexes 1 and 2.
            best.assign(1, i);
            bestScore = score;
        } else if (score == bestScore) {
            best.push_back(i);
        }
    }
    return best;
}

std::optional<PlayerKind> playerKind(const std::string& name)
{
    if (name == "random" || name == "greedy")
        return PlayerKind{name, std::nullopt, {}, true};
    // The hard level every change is measured against.
    if (name == "baseline")
        return PlayerKind{name, Level::Hard, BaselineSettings, true};
    // Hard with the weights of the last tuning run, to measure them before they are adopted.
    if (name == "fitted")
        return PlayerKind{name, Level::Hard, {.weights = FittedWeights}, true};
    if (const auto level = levelFromName(name))
        return PlayerKind{name, level, {}, true};
    return std::nullopt;
}

std::unique_ptr<Player> makePlayer(const PlayerKind& kind, double timeScale, int searchThreads)
{
    // A level alone decides for the engine, so baseline and fitted differ from hard only through
    // their settings.
    if (kind.level)
        return std::make_unique<EnginePlayer>(*kind.level, timeScale, searchThreads, kind.settings,
                                              kind.vary);
    if (kind.name == "random")
        return std::make_unique<RandomPlayer>();
    return std::make_unique<GreedyPlayer>();
}

} // namespace bench
