/*
 * Finds the first turn of a finished game where one side gave away clear value, by replaying the
 * game and asking a longer search. judgeGame plays the turns through a Match and, for those of the
 * side under study, has judge value the position before and after; firstMistake compares the two,
 * and a mistake ends the replay. printJudgement reports the verdict. judge answers for the side to
 * act, so the value after a turn is negated to speak for the side that played it.
 */
#include "mistakes.h"

#include "engine.h"
#include "game.h"
#include "match.h"
#include "nullview.h"
#include "pointlist.h"
#include "scores.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace bench {

using namespace mlyn;

namespace {

// Every win counts alike, and every loss: a slower win is no mistake.
int outcome(int value)
{
    // A win nearer or further off becomes the same number, so changing one for the other loses 0.
    return value >= MateBound ? MateBound : value <= -MateBound ? -MateBound : value;
}

std::string valueText(int value)
{
    if (value >= MateBound)
        return "won";
    if (value <= -MateBound)
        return "lost";
    char text[16];
    std::snprintf(text, sizeof text, "%+d", value);
    return text;
}

// The board as the tests write it: owners row by row from the top, rows apart.
std::string pointsRow(const Game& game)
{
    // A space follows each of these points; between 9 and 15 lies the one row of six.
    static constexpr int RowEnds[] = {3, 6, 9, 15, 18, 21};
    std::string text;
    for (int p = 1; p <= PointCount; ++p) {
        const int owner = game.A[p].HRAC;
        text += owner == Blue ? 'b' : owner == Red ? 'r' : '.';
        if (std::find(std::begin(RowEnds), std::end(RowEnds), p) != std::end(RowEnds))
            text += ' ';
    }
    return text;
}

int onBoard(const Game& game, int owner)
{
    int count = 0;
    for (int p = 1; p <= PointCount; ++p)
        count += game.A[p].HRAC == owner;
    return count;
}

std::string situation(const Game& game)
{
    const int blue = onBoard(game, Blue), red = onBoard(game, Red);
    char text[160];
    std::snprintf(
        text, sizeof text, "%s, %s to act; on the board blue %d, red %d; in hand blue %d, red %d",
        game.POLOZENE < Placements ? "placing" : "moving", game.toAct() == Blue ? "blue" : "red",
        blue, red, game.stonesInHand(Blue), game.stonesInHand(Red));
    return text;
}

// The value of the game for its side to act by the longer search, which is told the game's past
// as the players were. A forced turn is played out first: the engine answers one without
// searching, and so without a value.
int judge(Engine& engine, const Game& game, std::vector<GameState> history,
          const JudgeLimits& limits, std::vector<int>* preferred = nullptr)
{
    // A finished game is valued from its winner alone, without a search, and `preferred` is left
    // as it was.
    if (const int won = game.winner(); won != Empty)
        return won == game.toAct() ? Mate : -Mate;
    const std::vector<std::vector<int>> turns = legalTurns(game);
    if (turns.size() == 1) {
        if (preferred)
            *preferred = turns[0];
        NullView view;
        Game next(game, view);
        for (int p : turns[0])
            next.clickPoint(p);
        // The engine keeps of the past only what can come back to the position it is asked about.
        history.push_back(game.state());
        // The other side acts in `next`, hence the minus. `preferred` is not passed on: it already
        // holds the forced turn.
        return -judge(engine, next, std::move(history), limits);
    }
    // These limits serve only when no depth is set; a depth above 0 replaces them whole, time
    // included.
    SearchLimits timed = limitsFor(Level::Hard);
    timed.time = limits.time;
    const std::vector<int> best = engine.chooseMove(
        game, limits.depth > 0 ? limitsAtDepth(Level::Hard, limits.depth) : timed, history);
    if (preferred)
        *preferred = best;
    // Belongs to the chooseMove call above, so it is read before the engine is used again.
    return engine.lastSearch().score;
}

} // namespace

int firstMistake(const std::vector<JudgedTurn>& turns, int margin)
{
    for (std::size_t i = 0; i < turns.size(); ++i) {
        const JudgedTurn& t = turns[i];
        // With a margin of 75, going from +40 to -35 loses exactly 75 and passes; going to -36 is
        // a mistake.
        if (!t.playedPreferred && outcome(t.before) - outcome(t.after) > margin)
            return int(i);
    }
    return -1;
}

Judgement judgeGame(const Board& board, const std::vector<PlayedTurn>& game, int side,
                    int firstJudged, const JudgeLimits& limits)
{
    NullView view;
    Game replay(view);
    replay.start(board);
    Match match(replay);
    match.start();
    Engine engine(limits.settings);
    Judgement verdict;
    int largestLoss = 0;
    for (std::size_t i = 0; i < game.size() && !verdict.mistake; ++i) {
        const bool ours = replay.toAct() == side && int(i) >= firstJudged;
        // Copied before the clicks below, which change both the replayed game and its past.
        const Game before(replay, view);
        const std::vector<GameState> pastBefore = match.repeatable();
        for (int p : game[i].clicks)
            match.clickPoint(p);
        // Comes after the clicks, so that turns which are not judged still move the replay on.
        if (!ours)
            continue;
        JudgedTurn t;
        std::vector<int> preferred;
        t.before = judge(engine, before, pastBefore, limits, &preferred);
        t.after = -judge(engine, replay, match.repeatable(), limits);
        // Holds only for the same clicks in the same order.
        t.playedPreferred = preferred == game[i].clicks;
        ++verdict.judged;
        verdict.trail.emplace_back(int(i), t.before);
        const int loss = outcome(t.before) - outcome(t.after);
        // A list of one turn, so index 0 means that this turn is the mistake.
        verdict.mistake = firstMistake({t}) == 0;
        // The first judged turn is kept whatever it lost, so `turn` is set once anything was
        // judged. Later ones need a strictly larger loss: of 10, 30 and 30 the second stays. A
        // mistake is kept even after a larger loss, which a preferred turn may have had.
        if (verdict.mistake || verdict.turn < 0 || loss > largestLoss) {
            largestLoss = loss;
            verdict.turn = int(i);
            verdict.value = t;
            verdict.preferred = preferred;
            verdict.position = pointsRow(before) + " (" + situation(before) + ")";
        }
        // Once the game is lost anyway, judging costs without telling.
        if (t.before <= -MateBound)
            break;
    }
    return verdict;
}

void printJudgement(const Judgement& judgement, const std::vector<PlayedTurn>& game,
                    const std::string& title)
{
    std::printf("%s\n", title.c_str());
    const JudgedTurn& v = judgement.value;
    if (judgement.turn < 0) {
        std::printf("  no turn of its own to judge\n");
    } else if (!judgement.mistake) {
        std::printf(
            "  no mistake in %d turns judged; the largest loss of value: turn %d, %s -> %s\n",
            judgement.judged, judgement.turn + 1, valueText(v.before).c_str(),
            valueText(v.after).c_str());
        // Not empty here: a turn of 0 or more means that at least one was judged.
        const auto& trail = judgement.trail;
        // Values of +20, -10, -40 and -70 lose 30 a turn, each too little to count, but 90
        // together, which is over 75.
        if (outcome(trail.front().second) - outcome(trail.back().second) > ClearlyWorse) {
            std::printf("  a slide, the value before each turn:");
            for (const auto& [turn, value] : trail)
                std::printf(" %d:%s", turn + 1, valueText(value).c_str());
            std::printf("\n");
        }
    } else {
        // The turn is an index, so `game` must be the one that was judged; the printed number
        // counts from 1.
        const PlayedTurn& played = game[std::size_t(judgement.turn)];
        std::printf("  first mistake: turn %d", judgement.turn + 1);
        if (played.depth >= 0)
            std::printf(" (its own search: %d plies, %s)", played.depth,
                        valueText(played.score).c_str());
        std::printf("\n    position   %s\n", judgement.position.c_str());
        std::printf("    played     %s, worth %s after it (%s before)\n",
                    pointList(played.clicks).c_str(), valueText(v.after).c_str(),
                    valueText(v.before).c_str());
        std::printf("    preferred  %s\n", pointList(judgement.preferred).c_str());
    }
    std::fflush(stdout);
}

} // namespace bench
