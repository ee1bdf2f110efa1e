#include "easychoice.h"

#include "hash.h"

#include <vector>

namespace mlyn {

namespace {

// How far below the best score the easy level still picks a turn.
constexpr int EasyMargin = 70;

} // namespace

Turn easyChoice(const RootTurns& root, int bestScore, std::uint64_t seed, Turn best)
{
    std::vector<Turn> near;
    for (const RootTurn& t : root.turns) {
        if (t.score >= bestScore - EasyMargin)
            near.push_back(t.turn);
    }
    if (near.empty())
        return best;
    return near[mix(seed ^ root.start.position.key) % near.size()];
}

} // namespace mlyn
