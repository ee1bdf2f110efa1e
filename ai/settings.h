#pragma once

#include "weights.h"

namespace mlyn {

// How far below the best a turn may score and still be played, in hundredths of a stone. The
// placing phase has many turns of nearly one value, whose difference the search cannot yet see;
// while moving, a small difference more often means something.
struct VarietyMargins {
    int placing;
    int moving;

    bool operator==(const VarietyMargins&) const = default;
};

// Set with bench/variety.cpp: while placing, 0.15 of a stone gave normal against itself 25
// distinct openings of ten turns in 100 games, 0.25 gave 81 and 0.40 gave 97; the narrowest that
// gives well over half of them is kept. With it, hard scored 84.0 % +- 5.9 against normal over 100
// games at a tenth of its time, both varying, where both fixed scored 82.5 % +- 5.6 on the same
// seeds; normal beat easy in all 200 games either way.
inline constexpr VarietyMargins DefaultMargins{.placing = 25, .moving = 8};

// What one version of the engine plays with, so that the benchmarks can match today's engine
// against an earlier one and keep a change only when it wins.
struct EngineSettings {
    EvaluationWeights weights = DefaultWeights;
    // Past the horizon, play out the mills that close at once before judging a position.
    bool quiescence = true;
    // How far below the best the normal and hard levels may play, when their limits vary.
    VarietyMargins margins = DefaultMargins;
};

// The hard level as it was before it was measured against anything: the tournament's
// "baseline" player.
inline constexpr EngineSettings BaselineSettings{.weights = BaselineWeights, .quiescence = false};

} // namespace mlyn
