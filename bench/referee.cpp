/*
 * Referees one game between two players by clicking their turns on a game that nobody watches.
 * Each round it first asks the match whether the game is over, then collects a turn's clicks from
 * the player to act, or from a random player during the opening. It checks each click before
 * passing it to the match. Clicks that don't make exactly one complete turn lose the game for the
 * side that gave them.
 */
#include "referee.h"

#include "clickedturns.h"
#include "game.h"
#include "hash.h"
#include "match.h"
#include "nullview.h"
#include "pointlist.h"

namespace bench {

using namespace mlyn;

namespace {

std::string describe(const std::vector<int>& clicks)
{
    std::string text = "[";
    text += pointList(clicks);
    text += ']';
    return text;
}

} // namespace

// Mixing a before the xor makes the order count: under a plain xor, seeds 1 and 2 would give the
// same result as 2 and 1.
std::uint64_t mixSeeds(std::uint64_t a, std::uint64_t b) { return mix(mix(a) ^ b); }

GameResult playGame(const Board& board, Player& first, Player& second, const GameSetup& setup)
{
    NullView view;
    Game game(view);
    game.start(board);
    // Judges every click as the window's match does, so that a game ends here as it would there.
    Match match(game);
    match.start();
    RandomPlayer opening;
    GameResult result;
    const int firstColour = setup.firstIsBlue ? Blue : Red;
    auto lose = [&](int side, const std::string& why) {
        result.outcome = side == firstColour ? Outcome::SecondWins : Outcome::FirstWins;
        result.fault = why + " (" + (side == Blue ? "blue" : "red") + ", turn " +
                       std::to_string(result.turns + 1) + ")";
        return result;
    };
    for (;; ++result.turns) {
        if (const mlyn::Outcome& end = match.outcome(); end.over()) {
            result.outcome = end.drawn()                 ? Outcome::Drawn
                             : end.winner == firstColour ? Outcome::FirstWins
                                                         : Outcome::SecondWins;
            return result;
        }
        // Checked after the outcome, so a game decided by its last allowed turn still gets its
        // result; otherwise the outcome stays Unfinished.
        if (result.turns == setup.maxTurns)
            return result;
        const int side = game.toAct();
        Player& player = side == firstColour ? first : second;
        const std::uint64_t seed = mixSeeds(setup.seed, std::uint64_t(result.turns));
        const bool random = result.turns < setup.randomOpenings;
        const std::vector<GameState> past = match.repeatable();
        const std::vector<int> clicks =
            random ? opening.turn(game, past, match.turnsWithoutMill(), seed)
                   : player.turn(game, past, match.turnsWithoutMill(), seed);
        // No clicks is a fault only if the game still offers a complete turn.
        if (clicks.empty()) {
            NullView scratch;
            if (turnsByClicking(game, scratch).empty()) {
                result.stuck = true;
                return result;
            }
            return lose(side, "no move although the game goes on");
        }
        PlayedTurn& record = result.played.emplace_back();
        record.clicks = clicks;
        // A random turn gets no depth or score, since the player's last search belongs to another
        // turn.
        if (const SearchInfo* info = player.lastSearch(); info && !random) {
            record.depth = info->depth;
            record.score = info->score;
        }
        for (const int p : clicks) {
            if (p < 1 || p > PointCount)
                return lose(side, "clicks outside the points " + describe(clicks));
            if (match.over() || game.toAct() != side)
                return lose(side, "clicks beyond the end of the turn " + describe(clicks));
            match.clickPoint(p);
        }
        if (!match.over() && game.toAct() == side)
            return lose(side, "clicks that leave the turn unfinished " + describe(clicks));
    }
}

} // namespace bench
