#pragma once

#include "weights.h"

namespace mlyn {

// What one version of the engine plays with, so that the benchmarks can match today's engine
// against an earlier one and keep a change only when it wins.
struct EngineSettings {
    EvaluationWeights weights = DefaultWeights;
    // Past the horizon, play out the mills that close at once before judging a position.
    bool quiescence = true;
};

// The hard level as it was before it was measured against anything: the tournament's
// "baseline" player.
inline constexpr EngineSettings BaselineSettings{.weights = BaselineWeights, .quiescence = false};

} // namespace mlyn
