/*
 * Holds the results that chosen pairings of players must reach and judges tallies against them.
 * goalOf looks a pairing up by its two kinds' names; the Goal it returns words itself through text
 * and checks a tally through met.
 */
#include "goals.h"

#include <cmath>
#include <string_view>

namespace bench {

namespace {

struct PairingGoal {
    std::string_view first, second; // the kinds' names
    Goal goal;
};

// Order within a pair matters: "easy" against "hard" finds no goal.
constexpr PairingGoal Goals[] = {
    {"hard", "random", {.won = 0.98, .noneLost = true}},
    {"hard", "greedy", {.won = 0.98, .noneLost = true}},
    {"hard", "normal", {.scoreFrom = 0.75, .noneLost = true}},
    {"normal", "easy", {.scoreFrom = 0.75}},
    {"hard", "baseline", {.scoreFrom = 0.55}},
    // The greedy player plays as a beginner does: it should win some games, not most.
    {"easy", "greedy", {.scoreFrom = 0.40, .scoreTo = 0.75}},
};

// Rounds, since 100 * share may fall just below a whole number.
std::string percent(double share) { return std::to_string(std::lround(100 * share)) + " %"; }

} // namespace

std::string Goal::text() const
{
    std::string text;
    auto add = [&](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    if (won > 0)
        add(">= " + percent(won) + " won");
    // The upper bound is tested first, or 0.40 to 0.75 would read as ">= 40 % score".
    if (scoreTo < 1)
        add(percent(scoreFrom) + " to " + percent(scoreTo) + " score");
    else if (scoreFrom > 0)
        add(">= " + percent(scoreFrom) + " score");
    if (noneLost)
        add("none lost");
    return text;
}

bool Goal::met(const Tally& tally) const
{
    const double score = tally.score();
    // With won at 0.98, 200 games need 196 wins; draws don't count towards them.
    return tally.wins >= won * tally.games && score >= scoreFrom && score <= scoreTo &&
           (!noneLost || tally.losses == 0);
}

std::optional<Goal> goalOf(const PlayerKind& first, const PlayerKind& second)
{
    for (const PairingGoal& g : Goals) {
        if (g.first == first.name && g.second == second.name)
            return g.goal;
    }
    return std::nullopt;
}

} // namespace bench
