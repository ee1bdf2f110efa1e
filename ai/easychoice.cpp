#include "easychoice.h"

#include <vector>

namespace mlyn {

namespace {

// How far below the best score the easy level still picks a turn.
constexpr int EasyMargin = 70;

std::uint64_t mixPick(std::uint64_t x)
{
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    return x ^ (x >> 33);
}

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
    return near[mixPick(seed ^ root.start.position.key) % near.size()];
}

} // namespace mlyn
