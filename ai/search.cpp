#include "search.h"

#include "endgame/endgametables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace mlyn {

namespace {

// How many plies a quiet turn is searched less deeply, by the depth left and its place in the
// order: growing with the logarithm of both, so that deep searches prune their late turns hardest.
// The divisor was set by matches.
const auto Reductions = [] {
    std::array<std::array<std::int8_t, MaxPly>, MaxPly> r{};
    for (int depth = 1; depth < MaxPly; ++depth) {
        for (int index = 1; index < MaxPly; ++index)
            r[depth][index] =
                static_cast<std::int8_t>(0.75 + std::log(depth) * std::log(index) / 1.5);
    }
    return r;
}();

} // namespace

std::optional<EndgameValue> trustedEndgameValue(const EndgameTables& tables, const Position& p,
                                                int withoutMill)
{
    const int blue = bitCount(p.stones[0]);
    const int red = bitCount(p.stones[1]);
    if (p.placing() || p.count[0] != blue || p.count[1] != red || !tables.solved(blue, red))
        return std::nullopt;
    const EndgameValue v = tables.probe(p.stones[0], p.stones[1], p.side == 0 ? Blue : Red);
    if (v.kind == EndgameValue::Unknown ||
        (v.kind != EndgameValue::Draw && withoutMill + v.turns > TurnsWithoutMill))
        return std::nullopt;
    return v;
}

int endgameScore(const EndgameTables& tables, const Position& p, int ply)
{
    const std::optional<EndgameValue> trusted = trustedEndgameValue(tables, p, p.withoutMill);
    if (!trusted)
        return -Infinity;
    const EndgameValue v = *trusted;
    switch (v.kind) {
    case EndgameValue::Win:
        return Mate - ply - v.turns;
    case EndgameValue::Loss:
        return -(Mate - ply - v.turns);
    case EndgameValue::Draw:
        return 0;
    case EndgameValue::Unknown:
        break;
    }
    return -Infinity;
}

bool nearEndgames(const Position& p)
{
    const bool handsEmpty =
        !p.placing() && p.count[0] == bitCount(p.stones[0]) && p.count[1] == bitCount(p.stones[1]);
    return handsEmpty && p.count[0] + p.count[1] <= StartEndgamesStones;
}

SearchResult Search::run(const SearchContext& context, const SearchClock& clock, RootTurns& root,
                         int maxDepth, int nextShare)
{
    m_context = &context;
    m_clock = &clock;
    m_nodes = 0;
    m_stopped = false;
    m_keys[0] = root.start.position.key;
    SearchResult result;
    result.best = root.turns[0].turn;
    for (int depth = 1; depth <= maxDepth; ++depth) {
        if (!iterate(root, depth, result))
            break;
        if (std::abs(result.score) > MateBound)
            break;
        if (nextShare > 0 && clock.pastShare(nextShare))
            break;
    }
    result.nodes = m_nodes;
    return result;
}

bool Search::scoreTurn(const SearchContext& context, const SearchClock& clock, const Position& root,
                       RootTurn& turn, int depth)
{
    m_context = &context;
    m_clock = &clock;
    m_nodes = 0;
    m_stopped = false;
    m_keys[0] = root.key;
    const int reversible = turnTake(turn.turn) || root.placing() ? 0 : 1;
    const int score = -pvs(turn.child, depth - 1, -Infinity, Infinity, 1, reversible);
    if (m_stopped)
        return false;
    turn.score = score;
    return true;
}

bool Search::iterate(RootTurns& root, int depth, SearchResult& result)
{
    const bool placing = root.start.position.placing();
    int alpha = -Infinity;
    bool firstDone = false;
    Turn iterationBest = 0;
    int iterationScore = -Infinity;
    for (std::size_t i = 0; i < root.turns.size(); ++i) {
        RootTurn& t = root.turns[i];
        const int reversible = turnTake(t.turn) || placing ? 0 : 1;
        int score;
        if (i == 0) {
            score = -pvs(t.child, depth - 1, -Infinity, -alpha, 1, reversible);
        } else {
            score = -pvs(t.child, depth - 1, -alpha - 1, -alpha, 1, reversible);
            if (score > alpha && !m_stopped)
                score = -pvs(t.child, depth - 1, -Infinity, -alpha, 1, reversible);
        }
        if (m_stopped)
            break;
        m_rootScores[i] = score;
        if (i == 0)
            firstDone = true;
        if (score > iterationScore) {
            iterationScore = score;
            iterationBest = t.turn;
        }
        alpha = std::max(alpha, score);
    }
    if (m_stopped) {
        // A turn that beat the previous best in the unfinished iteration is still better.
        if (firstDone && iterationBest != 0)
            result.best = iterationBest;
        return false;
    }
    // The turns keep the scores of the last complete iteration only, so that they compare at one
    // depth: an unfinished one would leave some a ply deeper than the rest.
    for (std::size_t i = 0; i < root.turns.size(); ++i)
        root.turns[i].score = m_rootScores[i];
    result.best = iterationBest;
    result.depth = depth;
    result.score = iterationScore;
    // Only the best score is exact after a null-window search; the best goes first.
    const auto first = std::find_if(root.turns.begin(), root.turns.end(),
                                    [&](const RootTurn& t) { return t.turn == iterationBest; });
    std::rotate(root.turns.begin(), first, first + 1);
    return true;
}

int Search::pvs(const Position& p, int depth, int alpha, int beta, int ply, int reversible)
{
    if ((++m_nodes & CheckEvery) == 0 && m_clock->expired(m_nodes))
        m_stopped = true;
    if (m_stopped)
        return 0;
    if (const int s = settled(p, ply, reversible); s != -Infinity)
        return s;
    if (ply >= MaxPly - 1)
        return m_context->evaluate(p);
    if (depth <= 0)
        return m_context->quiescence ? quiesce(p, alpha, beta, ply, QuiescencePlies)
                                     : m_context->evaluate(p);

    const bool pvNode = beta - alpha > 1;
    const TableHit hit = m_context->table.probe(tableKey(p), ply);
    if (hit.found && !pvNode && hit.depth >= depth &&
        (hit.bound == Exact || (hit.bound == Lower && hit.score >= beta) ||
         (hit.bound == Upper && hit.score <= alpha)))
        return hit.score;
    return searchTurns(p, depth, alpha, beta, ply, reversible, hit.move);
}

int Search::settled(const Position& p, int ply, int reversible)
{
    if (const int w = m_context->generator.winner(p); w != Empty)
        return w == p.side + 1 ? Mate - ply : -(Mate - ply);
    // After the win, as the game decides: the turn that blocks the last stone wins even when it is
    // the limit's own.
    if (p.withoutMill >= TurnsWithoutMill)
        return 0;
    m_keys[ply] = p.key;
    // A return to a position, on this line or in the game's past, scores as a draw at once,
    // though the game draws only at the third time: a side that can come back once can come back
    // again, so for the side that can do no better the return is as good as the draw, and the
    // search does not go round in circles. The game's past counts only while no turn since the root
    // has placed or taken a stone, as after one none of it can come back.
    if (m_context->pastByRule) {
        if (returnDrawsByRule(p, ply, reversible))
            return 0;
    } else {
        for (int i = ply - 2; i >= ply - reversible && i >= 0; i -= 2) {
            if (m_keys[i] == p.key)
                return 0;
        }
        if (reversible >= ply && ply > 0 && m_context->past.contains(p.key))
            return 0;
    }
    if (m_context->endgames && !p.placing())
        return endgameScore(*m_context->endgames, p, ply);
    return -Infinity;
}

std::uint64_t Search::tableKey(const Position& p) const
{
    // Without the tables, a position's value depends on its count only where a line from it can
    // reach the draw: no line is longer than MaxPly. Below that the count stays out of the key,
    // so that positions the same but for where their take came still meet in the table.
    const bool countMatters = m_context->endgames || p.withoutMill > TurnsWithoutMill - MaxPly;
    return countMatters ? m_context->generator.tableKey(p) : p.key;
}

bool Search::returnDrawsByRule(const Position& p, int ply, int reversible) const
{
    // The root is the game's latest position, counted among the past's.
    const int past = reversible >= ply && ply > 0 ? m_context->past.times(p.key) : 0;
    int line = 0;
    for (int i = ply - 2; i >= ply - reversible && i >= 1; i -= 2)
        line += m_keys[i] == p.key;
    return past == 0 ? line > 0 : past + line >= 2;
}

int Search::searchTurns(const Position& p, int depth, int alpha, int beta, int ply, int reversible,
                        Turn tableTurn)
{
    const MoveGenerator& generator = m_context->generator;
    Turn* turns = m_turns[ply].data();
    int* scores = m_scores[ply].data();
    const int n = generator.generate(p, turns);
    if (n == 0)
        return 0; // nothing can be clicked: the game stands still
    m_context->order.score(generator.topology(), p, ply, tableTurn, turns, scores, n);

    const int startAlpha = alpha;
    int best = -Infinity;
    Turn bestTurn = 0;
    for (int i = 0; i < n; ++i) {
        MoveOrder::pickNext(turns, scores, i, n);
        const Turn t = turns[i];
        const int nextReversible = turnTake(t) || p.placing() ? 0 : reversible + 1;
        const int score = scoreChild(generator.play(p, t), i, MoveOrder::quiet(t, scores[i]), depth,
                                     alpha, beta, ply, nextReversible);
        if (m_stopped)
            return 0;
        if (score <= best)
            continue;
        best = score;
        bestTurn = t;
        if (score <= alpha)
            continue;
        alpha = score;
        if (alpha >= beta) {
            if (!turnTake(t))
                m_context->order.cutoff(p.side, ply, depth, t);
            break;
        }
    }
    const Bound bound = best <= startAlpha ? Upper : best >= beta ? Lower : Exact;
    m_context->table.store(tableKey(p), ply, depth, best, bound, bestTurn);
    return best;
}

// Past the horizon only the mills the side to move can close are played, each with its take;
// the side may also stop and take the evaluation, as it need not close a mill. This keeps a mill
// one turn past the horizon from deciding the search's choice unseen.
int Search::quiesce(const Position& p, int alpha, int beta, int ply, int pliesLeft)
{
    const auto [standing, tempo] = m_context->evaluate.withTempo(p);
    if (!tempo || standing >= beta || pliesLeft == 0 || ply >= MaxPly - 1)
        return standing;
    alpha = std::max(alpha, standing);
    const MoveGenerator& generator = m_context->generator;
    Turn* turns = m_turns[ply].data();
    const int n = generator.generate(p, turns);
    int best = standing;
    for (int i = 0; i < n; ++i) {
        const Turn t = turns[i];
        if (!turnTake(t))
            continue;
        if ((++m_nodes & CheckEvery) == 0 && m_clock->expired(m_nodes))
            m_stopped = true;
        if (m_stopped)
            return 0;
        const Position child = generator.play(p, t);
        int score = settled(child, ply + 1, 0);
        score =
            score != -Infinity ? -score : -quiesce(child, -beta, -alpha, ply + 1, pliesLeft - 1);
        if (m_stopped)
            return 0;
        if (score > best) {
            best = score;
            if (score >= beta)
                break;
            alpha = std::max(alpha, score);
        }
    }
    return best;
}

// The first turn gets the full window; the others a null window, at a reduced depth when they
// are quiet and late, searched again in full only when they beat the best so far. The later a
// quiet turn comes in the order, the less likely it is to be the best, so it is reduced more and
// the plies saved go to the turns before it. At least one ply is always searched.
int Search::scoreChild(const Position& child, int i, bool quiet, int depth, int alpha, int beta,
                       int ply, int reversible)
{
    if (i == 0)
        return -pvs(child, depth - 1, -beta, -alpha, ply + 1, reversible);
    const int reduction =
        depth >= 3 && i >= 2 && quiet
            ? std::min<int>(Reductions[std::min(depth, MaxPly - 1)][std::min(i, MaxPly - 1)],
                            depth - 2)
            : 0;
    int score = -pvs(child, depth - 1 - reduction, -alpha - 1, -alpha, ply + 1, reversible);
    if (score > alpha && reduction)
        score = -pvs(child, depth - 1, -alpha - 1, -alpha, ply + 1, reversible);
    if (score > alpha && score < beta)
        score = -pvs(child, depth - 1, -beta, -alpha, ply + 1, reversible);
    return score;
}

} // namespace mlyn
