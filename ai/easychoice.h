#pragma once

#include "rootturns.h"

#include <cstdint>

namespace mlyn {

// The easy level's turn, after a search that scored every root turn: one of those that score
// within a margin of the best, picked by the seed and the position, so that a game can be
// replayed. `best` when no turn qualifies.
Turn easyChoice(const RootTurns& root, int bestScore, std::uint64_t seed, Turn best);

} // namespace mlyn
