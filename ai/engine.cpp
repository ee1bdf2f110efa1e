#include "engine.h"

#include "easychoice.h"
#include "endgame/endgamesolver.h"
#include "evaluation.h"
#include "movegenerator.h"
#include "moveorder.h"
#include "pastpositions.h"
#include "rootturns.h"
#include "search.h"
#include "searchclock.h"
#include "transpositiontable.h"
#include "variety.h"

#include <algorithm>
#include <iterator>
#include <system_error>
#include <thread>

namespace mlyn {

namespace {

// What sets the levels apart besides their time.
struct Style {
    int depth;     // the deepest iteration
    int nextShare; // in percent of the time: past it, no new iteration starts
    // In percent of the time, kept from the search for scoring the best turn's rivals exactly
    // when the level varies: normal's fixed depth leaves it time, hard's search would take all.
    int varietyShare;
};
constexpr Style styleOf(Level level)
{
    return level == Level::Normal ? Style{6, 40, 0} : Style{MaxPly - 2, 55, 10};
}

// Threads past this many share one table's slots for little more depth in a second's search, and a
// game has no business keeping more of a machine's cores busy.
constexpr int MaxThreads = 4;

} // namespace

// In the order of the Level enum.
constexpr const char* LevelNames[] = {"easy", "normal", "hard"};

std::optional<Level> levelFromName(std::string_view name)
{
    for (std::size_t i = 0; i < std::size(LevelNames); ++i) {
        if (name == LevelNames[i])
            return Level(i);
    }
    return std::nullopt;
}

const char* levelName(Level level) { return LevelNames[std::size_t(level)]; }

// Hard's three seconds were set by matches against normal: with one second a move it lost about
// one game in fifty, by placing turns whose refutation lay deeper than a second's search; with
// three it lost none of 400. It uses less than half of them on average.
SearchLimits limitsFor(Level level)
{
    SearchLimits l;
    l.level = level;
    l.time = std::chrono::milliseconds(level == Level::Easy     ? 100
                                       : level == Level::Normal ? 300
                                                                : 3000);
    return l;
}

SearchLimits limitsAtDepth(Level level, int depth)
{
    SearchLimits l = limitsFor(level);
    l.depth = depth;
    // Far beyond any depth searched to on purpose, and far from where the deadline overflows.
    l.time = std::chrono::hours(1);
    l.vary = false;
    return l;
}

// A search of the same root beside the engine's own, on a thread of its own, writing to nothing
// of the engine's but the table: its timing differs, so it fills the table with positions the
// engine's search then finds ready (lazy SMP). Its choice is not used.
struct Helper {
    Search search;
    MoveOrder order;
    RootTurns root;
    std::uint64_t nodes = 0;
};

struct Engine::Impl {
    explicit Impl(const EngineSettings& s) : settings(s) {}

    const EngineSettings settings;
    SearchInfo info;
    // Made for the board of the last game asked about.
    std::unique_ptr<MoveGenerator> generator;
    std::unique_ptr<Evaluation> evaluation;
    TranspositionTable table;
    MoveOrder order;
    Search search;
    EndgameSolver endgames;
    std::vector<std::unique_ptr<Helper>> helpers;

    void prepare(const Board& board);
    SearchResult searchWithHelpers(const SearchContext& context, const SearchClock& clock,
                                   RootTurns& root, int maxDepth, int nextShare, int threads);
    std::vector<int> choose(const Game& game, const SearchLimits& limits,
                            std::span<const GameState> history);
    const EndgameTables* solvedEndgames(const Position& p, const SearchLimits& limits);
    bool exactEndgame(const EndgameTables& tables, RootTurns& root) const;
};

void Engine::Impl::prepare(const Board& board)
{
    auto fresh = std::make_unique<MoveGenerator>(board);
    if (generator && sameShape(generator->topology(), fresh->topology()))
        return;
    evaluation.reset();
    generator = std::move(fresh);
    evaluation = std::make_unique<Evaluation>(generator->topology(), settings.weights);
    table.clear();
    endgames.reset();
}

// At the hard level, the solved endgames: started the first time the game comes near them, and
// from then on probed wherever a search meets them, class by class as each is ready.
const EndgameTables* Engine::Impl::solvedEndgames(const Position& p, const SearchLimits& limits)
{
    if (limits.level != Level::Hard)
        return nullptr;
    if (nearEndgames(p))
        endgames.start(generator->topology(), limits.stop);
    return endgames.ready();
}

// In a solved position the tables alone choose: the fastest win, else a draw, else the slowest
// loss. Returns false when some turn leads outside them.
bool Engine::Impl::exactEndgame(const EndgameTables& tables, RootTurns& root) const
{
    for (RootTurn& t : root.turns) {
        if (const int w = generator->winner(t.child); w != Empty) {
            t.score = w == t.child.side + 1 ? -(Mate - 1) : Mate - 1;
            continue;
        }
        const int s = endgameScore(tables, t.child, 1);
        if (s == -Infinity)
            return false;
        t.score = -s;
    }
    return true;
}

std::vector<int> Engine::Impl::choose(const Game& game, const SearchLimits& limits,
                                      std::span<const GameState> history)
{
    const auto begin = SearchClock::Clock::now();
    info = SearchInfo{};
    if (!game.hasBoard() || game.winner() != Empty)
        return {};
    prepare(game.A);
    RootTurns root = rootTurns(*generator, game, limits.turnsWithoutMill);
    if (root.turns.empty())
        return {};
    const Position& p = root.start.position;
    SearchClock clock;
    clock.start(begin, limits.time, limits.stop, limits.maxNodes);
    auto answer = [&](Turn t) {
        info.elapsed = clock.elapsed();
        return clicksOf(t, p.placing());
    };
    if (root.turns.size() == 1)
        return answer(root.turns[0].turn);
    if (limits.level == Level::Easy) {
        const EasyChoice easy = easyChoice(*generator, root, limits.seed, limits.stop);
        info.depth = 2; // its own turn and the reply
        info.score = easy.score;
        info.nodes = easy.nodes;
        return answer(easy.turn);
    }
    table.newSearch();
    order.newSearch();
    if (clock.expired(0))
        return answer(root.turns[0].turn);

    const EndgameTables* tables = solvedEndgames(p, limits);
    if (tables && exactEndgame(*tables, root)) {
        const auto best = std::max_element(
            root.turns.begin(), root.turns.end(),
            [](const RootTurn& a, const RootTurn& b) { return a.score < b.score; });
        info.score = best->score;
        return answer(best->turn);
    }

    const Style style = styleOf(limits.level);
    const bool vary = limits.vary;
    const int maxDepth = limits.depth > 0 ? std::min(limits.depth, MaxPly - 2) : style.depth;
    const PastPositions past(*generator, game, history);
    const SearchContext context{.generator = *generator,
                                .evaluate = *evaluation,
                                .table = table,
                                .order = order,
                                .past = past,
                                .endgames = tables,
                                .quiescence = settings.quiescence};
    const int threads = limits.level == Level::Hard ? std::clamp(limits.threads, 1, MaxThreads) : 1;
    SearchClock searchClock;
    searchClock.start(begin, vary ? limits.time * (100 - style.varietyShare) / 100 : limits.time,
                      limits.stop, limits.maxNodes);
    const SearchResult result = searchWithHelpers(context, searchClock, root, maxDepth,
                                                  limits.depth == 0 ? style.nextShare : 0, threads);
    info.depth = result.depth;
    info.score = result.score;
    info.nodes = result.nodes;
    // A turn of an unfinished iteration that beat the last complete one's best is played as it is.
    if (!vary || result.depth == 0 || result.best != root.turns[0].turn)
        return answer(result.best);
    // The rivals' scores come out of the same node budget, which the search may have spent.
    if (limits.maxNodes != 0 && result.nodes >= limits.maxNodes)
        return answer(result.best);
    const SearchClock rest =
        clock.withNodeBudget(limits.maxNodes == 0 ? 0 : limits.maxNodes - result.nodes);
    const int margin = p.placed < settings.margins.placingTurns ? settings.margins.placing
                                                                 : settings.margins.moving;
    const VariedTurn varied =
        variedTurn(search, context, rest, root, result.depth, margin, limits.seed);
    info.nodes += varied.nodes;
    return answer(varied.turn);
}

// The engine's own search decides; the helpers run until it ends, whatever ended it.
SearchResult Engine::Impl::searchWithHelpers(const SearchContext& context, const SearchClock& clock,
                                             RootTurns& root, int maxDepth, int nextShare,
                                             int threads)
{
    std::atomic<bool> stopHelpers{false};
    SearchClock helperClock;
    helperClock.start(clock.begin(), clock.time(), &stopHelpers, 0);
    std::vector<std::jthread> running;
    for (int i = 0; i + 1 < threads; ++i) {
        if (helpers.size() <= std::size_t(i))
            helpers.push_back(std::make_unique<Helper>());
        Helper& h = *helpers[i];
        h.root = root;
        h.nodes = 0;
        h.order.newSearch();
        try {
            // Bound to the helper itself: `h` is gone by the time the thread runs.
            running.emplace_back([&, &helper = h] {
                const SearchContext own{.generator = context.generator,
                                        .evaluate = context.evaluate,
                                        .table = context.table,
                                        .order = helper.order,
                                        .past = context.past,
                                        .endgames = context.endgames,
                                        .pastByRule = context.pastByRule,
                                        .quiescence = context.quiescence};
                helper.nodes = helper.search.run(own, helperClock, helper.root, maxDepth, 0).nodes;
            });
        } catch (const std::system_error&) {
            // No thread to be had: the search goes on with the ones it has.
            break;
        }
    }
    SearchResult result = search.run(context, clock, root, maxDepth, nextShare);
    stopHelpers = true;
    for (std::size_t i = 0; i < running.size(); ++i) {
        running[i].join();
        result.nodes += helpers[i]->nodes;
    }
    return result;
}

Engine::Engine(const EngineSettings& settings) : m_impl(std::make_unique<Impl>(settings)) {}
Engine::~Engine() = default;

const SearchInfo& Engine::lastSearch() const { return m_impl->info; }

const EndgameTables* Engine::endgameTables() const { return m_impl->endgames.ready(); }

std::vector<int> Engine::chooseMove(const Game& game, const SearchLimits& limits,
                                    std::span<const GameState> history)
{
    return m_impl->choose(game, limits, history);
}

} // namespace mlyn
