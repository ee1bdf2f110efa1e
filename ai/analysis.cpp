#include "analysis.h"

#include "endgame/endgametables.h"
#include "endgame/tablefile.h"
#include "evaluation.h"
#include "movegenerator.h"
#include "moveorder.h"
#include "nullview.h"
#include "pastpositions.h"
#include "rootturns.h"
#include "search.h"
#include "searchclock.h"
#include "settings.h"
#include "transpositiontable.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <tuple>

namespace mlyn {

namespace {

// The value the tables give the turn's position for the side to act before it, if they hold it
// and the draw without a mill cannot come first.
std::optional<AnalysedTurn> tableValue(const EndgameTables& tables, const Position& child)
{
    const std::optional<EndgameValue> trusted =
        trustedEndgameValue(tables, child, child.withoutMill);
    if (!trusted)
        return std::nullopt;
    // The tables speak for the side to move there: the opponent.
    const EndgameValue v = *trusted;
    AnalysedTurn a;
    switch (v.kind) {
    case EndgameValue::Win:
        a.kind = AnalysedTurn::Loss;
        break;
    case EndgameValue::Loss:
        a.kind = AnalysedTurn::Win;
        break;
    case EndgameValue::Draw:
        a.kind = AnalysedTurn::Draw;
        return a;
    case EndgameValue::Unknown:
        return std::nullopt;
    }
    a.turns = v.turns + 1;
    return a;
}

// Best first: the quickest win, then by score with a draw as 0, then the slowest loss.
auto rank(const AnalysedTurn& a)
{
    switch (a.kind) {
    case AnalysedTurn::Win:
        return std::tuple(0, a.turns);
    case AnalysedTurn::Draw:
        return std::tuple(1, 0);
    case AnalysedTurn::Search:
        return std::tuple(1, -a.score);
    case AnalysedTurn::Loss:
        break;
    }
    return std::tuple(2, -a.turns);
}

// The turns of one position, tried on a copy of its match: those that end the game are judged
// as the match judges them, the others wait for the tables or the search.
class Analysis {
public:
    explicit Analysis(const Match& match);

    // The most stones on the board that a turn not judged yet leads to near the solved endgames,
    // once the stones in hand are placed: the largest class it can reach, as takes only lower
    // the count. 0 when no turn comes near them.
    int stonesReached() const;
    // Whether the turn into `child` is the 99th without a mill and no reply takes or wins: the
    // game is drawn after any, as the match would judge it.
    bool drawnAfterEveryReply(const Position& child) const;
    // The turns valued and sorted; once.
    std::vector<AnalysedTurn> finish(const AnalysisLimits& limits, const EndgameTables* endgames);

private:
    // Judges by the tables the turns they hold, and leaves to the search those whose end the
    // draw without a mill could come before.
    void fromTables(const EndgameTables& endgames);
    void search(const AnalysisLimits& limits, const EndgameTables* endgames);
    // The turns as they stand, best first.
    std::vector<AnalysedTurn> sorted() const;
    void report(const AnalysisLimits& limits) const;

    const Match& m_match;
    NullView m_nowhere;
    Game m_game;
    Match m_trial;
    MoveGenerator m_generator;
    RootTurns m_root;
    std::vector<AnalysedTurn> m_result;  // one for every root turn, in their order
    std::vector<std::size_t> m_searched; // the turns left to the search
};

Analysis::Analysis(const Match& match)
    : m_match(match), m_game(match.game(), m_nowhere), m_trial(m_game), m_generator(m_game.A)
{
    // At the start of the turn in progress.
    m_trial.install(match.state());
    m_root = rootTurns(m_generator, m_game, match.turnsWithoutMill());
    const int side = m_game.toAct();
    const bool placing = m_root.start.position.placing();
    m_result.resize(m_root.turns.size());
    for (std::size_t i = 0; i < m_root.turns.size(); ++i) {
        const Turn t = m_root.turns[i].turn;
        AnalysedTurn& a = m_result[i];
        a.turn = {side, placing ? 0 : turnFrom(t), turnTo(t), turnTake(t)};
        // The match judges a turn that ends the game as it judges every other: the same door.
        m_trial.install(match.state());
        if (m_trial.play(a.turn) == Match::Played::Made && m_trial.over()) {
            const Outcome& end = m_trial.outcome();
            a.kind = end.drawn()          ? AnalysedTurn::Draw
                     : end.winner == side ? AnalysedTurn::Win
                                          : AnalysedTurn::Loss;
            a.turns = end.drawn() ? 0 : 1;
            continue;
        }
        if (drawnAfterEveryReply(m_root.turns[i].child)) {
            a.kind = AnalysedTurn::Draw;
            continue;
        }
        m_searched.push_back(i);
    }
    m_trial.install(match.state());
}

bool Analysis::drawnAfterEveryReply(const Position& child) const
{
    if (child.withoutMill != TurnsWithoutMill - 1)
        return false;
    std::array<Turn, MaxTurns> replies;
    const int n = m_generator.generate(child, replies.data());
    return std::none_of(replies.begin(), replies.begin() + n, [&](Turn t) {
        return turnTake(t) != 0 || m_generator.winner(m_generator.play(child, t)) != Empty;
    });
}

int Analysis::stonesReached() const
{
    int most = 0;
    for (std::size_t i : m_searched) {
        const Position& child = m_root.turns[i].child;
        // In hand and on the board, as the board has them once the placing is over.
        const int stones = child.count[0] + child.count[1];
        if (stones <= NearEndgameStones)
            most = std::max(most, stones);
    }
    return most;
}

std::vector<AnalysedTurn> Analysis::finish(const AnalysisLimits& limits,
                                           const EndgameTables* endgames)
{
    if (endgames)
        fromTables(*endgames);
    report(limits);
    if (!m_searched.empty())
        search(limits, endgames);
    return sorted();
}

std::vector<AnalysedTurn> Analysis::sorted() const
{
    std::vector<AnalysedTurn> turns = m_result;
    std::stable_sort(turns.begin(), turns.end(), [](const AnalysedTurn& a, const AnalysedTurn& b) {
        return rank(a) < rank(b);
    });
    return turns;
}

void Analysis::report(const AnalysisLimits& limits) const
{
    if (limits.onDepth)
        limits.onDepth(sorted());
}

void Analysis::fromTables(const EndgameTables& endgames)
{
    std::erase_if(m_searched, [&](std::size_t i) {
        // A value the draw without a mill could come before leaves the turn to the search, which
        // holds the tables to the same limit.
        const std::optional<AnalysedTurn> value = tableValue(endgames, m_root.turns[i].child);
        if (!value)
            return false;
        m_result[i].kind = value->kind;
        m_result[i].turns = value->turns;
        return true;
    });
}

void Analysis::search(const AnalysisLimits& limits, const EndgameTables* endgames)
{
    const auto begin = SearchClock::Clock::now();
    const EngineSettings hard;
    const Evaluation evaluation(m_generator.topology(), hard.weights);
    TranspositionTable table;
    MoveOrder order;
    Search search;
    const std::vector<GameState> history = m_match.repeatable();
    const PastPositions past(m_generator, m_game, history);
    const SearchContext context{.generator = m_generator,
                                .evaluate = evaluation,
                                .table = table,
                                .order = order,
                                .past = past,
                                .endgames = endgames,
                                .pastByRule = true,
                                .quiescence = hard.quiescence};
    table.newSearch();
    order.newSearch();
    SearchClock clock;
    clock.start(begin, limits.time, limits.stop, 0);
    // Every turn gets one ply at least, whatever the time; a fixed depth gets all of its. Only a
    // stop ends them sooner.
    SearchClock unlimited;
    unlimited.start(begin, std::chrono::hours(1), limits.stop, 0);
    const int maxDepth = limits.depth > 0 ? std::min(limits.depth, MaxPly - 2) : MaxPly - 2;

    // One ply deeper at a time for all the turns together, so that their depths differ by one at
    // most when the time runs out, and each iteration tries the best turns of the one before
    // first, which fills the table with what the others need.
    std::vector<std::size_t> open = m_searched;
    for (int depth = 1; depth <= maxDepth && !open.empty(); ++depth) {
        const SearchClock& c = depth == 1 || limits.depth > 0 ? unlimited : clock;
        for (std::size_t i : open) {
            RootTurn& turn = m_root.turns[i];
            if (c.expired(0) || !search.scoreTurn(context, c, m_root.start.position, turn, depth))
                return;
            m_result[i].score = turn.score;
            m_result[i].depth = depth;
        }
        report(limits);
        // A win or a loss found needs no deeper look.
        std::erase_if(open, [&](std::size_t i) { return std::abs(m_result[i].score) > MateBound; });
        std::stable_sort(open.begin(), open.end(), [&](std::size_t a, std::size_t b) {
            return m_result[a].score > m_result[b].score;
        });
    }
}

} // namespace

std::unique_ptr<EndgameTables> loadEndgames(const Board& board, int mostStones,
                                            const std::atomic<bool>* stop)
{
    auto tables =
        std::make_unique<EndgameTables>(topologyOf(board), endgameCacheFolder(), solverThreads());
    tables->solve(stop, std::min(mostStones, builtEndgameStones()));
    return tables;
}

int endgameStonesWanted(const Match& match)
{
    if (match.over() || match.state().starts.empty() || !match.game().hasBoard())
        return 0;
    return Analysis(match).stonesReached();
}

std::vector<AnalysedTurn> analyse(const Match& match, const AnalysisLimits& limits)
{
    std::unique_ptr<EndgameTables> endgames;
    if (const int stones = endgameStonesWanted(match); stones > 0)
        endgames = loadEndgames(match.game().A, stones, limits.stop);
    return analyse(match, limits, endgames.get());
}

std::vector<AnalysedTurn> analyse(const Match& match, const AnalysisLimits& limits,
                                  const EndgameTables* endgames)
{
    if (match.over() || match.state().starts.empty() || !match.game().hasBoard())
        return {};
    return Analysis(match).finish(limits, endgames);
}

} // namespace mlyn
