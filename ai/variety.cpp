#include "variety.h"

#include "hash.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace mlyn {

namespace {

// The rivals of the best scored exactly, at most: each costs about a search of its own, and a
// fifth within the margin adds little that three do not.
constexpr std::size_t MostRivals = 3;

bool decisive(int score) { return std::abs(score) > MateBound; }

} // namespace

VariedTurn variedTurn(Search& search, const SearchContext& context, const SearchClock& clock,
                      const RootTurns& root, int depth, int margin, std::uint64_t seed)
{
    const RootTurn& best = root.turns[0];
    VariedTurn chosen{best.turn, 0};
    if (depth < 1 || margin < 0 || decisive(best.score))
        return chosen;
    // A bound below the margin proves the turn worse by more: it is never a candidate.
    std::vector<RootTurn> scored{best};
    std::vector<RootTurn> rivals;
    for (std::size_t i = 1; i < root.turns.size(); ++i) {
        if (root.turns[i].score >= best.score - margin)
            rivals.push_back(root.turns[i]);
    }
    std::stable_sort(rivals.begin(), rivals.end(),
                     [](const RootTurn& a, const RootTurn& b) { return a.score > b.score; });
    rivals.resize(std::min(rivals.size(), MostRivals));
    for (RootTurn& rival : rivals) {
        // The rivals share the node budget: each search counts its own nodes from none.
        SearchClock left = clock;
        if (clock.maxNodes() != 0) {
            if (chosen.nodes >= clock.maxNodes())
                break;
            left = clock.withNodeBudget(clock.maxNodes() - chosen.nodes);
        }
        if (left.expired(0))
            break;
        const bool done = search.scoreTurn(context, left, root.start.position, rival, depth);
        chosen.nodes += search.nodes();
        if (!done)
            break;
        scored.push_back(rival);
    }
    const int top =
        std::max_element(scored.begin(), scored.end(), [](const auto& a, const auto& b) {
            return a.score < b.score;
        })->score;
    if (std::any_of(scored.begin(), scored.end(),
                    [](const RootTurn& t) { return decisive(t.score); })) {
        chosen.turn = std::find_if(scored.begin(), scored.end(), [&](const RootTurn& t) {
                          return t.score == top;
                      })->turn;
        return chosen;
    }
    std::erase_if(scored, [&](const RootTurn& t) { return t.score < top - margin; });
    // The position's key with the seed: one seed for a whole game still varies from turn to turn.
    const std::uint64_t draw = mix(seed ^ root.start.position.key);
    chosen.turn = scored[std::size_t(draw % scored.size())].turn;
    return chosen;
}

} // namespace mlyn
