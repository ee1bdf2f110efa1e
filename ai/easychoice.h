#pragma once

#include "rootturns.h"

#include <atomic>
#include <cstdint>

namespace mlyn {

struct EasyChoice {
    Turn turn = 0;
    int score = 0;
    std::uint64_t nodes = 0; // the positions it looked at
};

// The easy level's turn among the root's, as a beginner who looks one turn ahead picks it: the
// same for the same seed and position on any machine, as it never reads a clock. A turn that
// wins at once it always takes. Ends early, with the best turn so far, once `stop` is set.
EasyChoice easyChoice(const MoveGenerator& generator, const RootTurns& root, std::uint64_t seed,
                      const std::atomic<bool>* stop);

} // namespace mlyn
