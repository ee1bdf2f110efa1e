#include "review.h"

#include "endgame/endgametables.h"
#include "nullview.h"
#include "scores.h"
#include "search.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace mlyn {

namespace {

bool stopped(const std::atomic<bool>* stop) { return stop && stop->load(); }

} // namespace

TurnValue valueOf(const AnalysedTurn& turn)
{
    switch (turn.kind) {
    case AnalysedTurn::Win:
        return TurnValue::Win;
    case AnalysedTurn::Loss:
        return TurnValue::Loss;
    case AnalysedTurn::Draw:
        return TurnValue::Even;
    case AnalysedTurn::Search:
        break;
    }
    return turn.score > MateBound    ? TurnValue::Win
           : turn.score < -MateBound ? TurnValue::Loss
                                     : TurnValue::Even;
}

bool decided(const AnalysedTurn& turn)
{
    return turn.kind != AnalysedTurn::Search || std::abs(turn.score) > MateBound;
}

std::optional<TurnNote> noteOf(std::size_t index, const TurnReview& turn)
{
    // A search's score short of a win or a loss is an estimate: a turn so valued may still win,
    // or lose, and the best one may be no better.
    if (!decided(turn.best) || !decided(turn.played))
        return std::nullopt;
    const TurnValue best = valueOf(turn.best);
    const TurnValue played = valueOf(turn.played);
    if (played >= best)
        return std::nullopt;
    const TurnNote::Mark mark = played == TurnValue::Loss ? TurnNote::Blunder : TurnNote::Mistake;
    return TurnNote{index, turn.played.turn, mark, turn.best.turn};
}

Review review(const Match& match, const ReviewLimits& limits, const EndgameTables* endgames)
{
    Review result;
    const Match::State& state = match.state();
    const std::size_t total = state.turns.size();
    if (total == 0 || !match.game().hasBoard())
        return result;
    NullView nowhere;
    Game game(match.game(), nowhere);
    Match trial(game);
    std::unique_ptr<EndgameTables> loaded;
    AnalysisLimits analysis;
    analysis.time = limits.time;
    analysis.depth = limits.depth;
    analysis.stop = limits.stop;
    for (std::size_t i = 0; i < total; ++i) {
        if (stopped(limits.stop)) {
            result.stopped = true;
            break;
        }
        trial.install(state);
        trial.takeBackTurns(total - i);
        const Match::Position& at = state.starts[i];
        // In hand and on the board: a placement can complete a position the tables hold.
        if (!endgames && at.stones() <= NearEndgameStones) {
            loaded = loadEndgames(game.A, at.stones(), limits.stop);
            endgames = loaded.get();
        }
        const std::vector<AnalysedTurn> turns = analyse(trial, analysis, endgames);
        // An analysis the stop cut short is no finished turn.
        if (stopped(limits.stop)) {
            result.stopped = true;
            break;
        }
        const auto played = std::find_if(turns.begin(), turns.end(), [&](const AnalysedTurn& a) {
            return a.turn == state.turns[i];
        });
        if (played == turns.end())
            break; // no turn of the match's game: a state of another board
        result.turns.push_back({turns.front(), *played});
        if (std::optional<TurnNote> note = noteOf(i, result.turns.back()))
            result.notes.push_back(*note);
        if (limits.onProgress)
            limits.onProgress(i + 1, total);
    }
    return result;
}

} // namespace mlyn
