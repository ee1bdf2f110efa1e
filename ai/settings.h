#pragma once

#include "game.h"
#include "weights.h"

namespace mlyn {

// How far below the best a turn may score and still be played, in hundredths of a stone. The
// first placements have many turns of nearly one value, whose difference the search cannot yet
// see, and varying them varies the whole game; later, a small difference more often means
// something.
struct VarietyMargins {
    int placing;
    int moving;
    int placingTurns = Placements; // the placements, from the game's first, that have `placing`
                                   // as their margin; the rest have `moving`

    bool operator==(const VarietyMargins&) const = default;
};

// Set with bench/variety.cpp. Normal against itself gave 81 distinct openings of ten turns in 100
// games with 0.25 of a stone through all eighteen placements, 25 with 0.15; but normal varying so
// scored 41.4 % +- 1.4 against itself fixed over 4000 games, where varying among equal turns
// alone scored 49.1 %. The margin kept for the first six placements only gives 72 to 76 distinct
// openings and scores 46.3 %; 0.08 while moving costs about a point of that. Hard so varied
// scored 47.4 % +- 3.9 against itself fixed over 400 games at a tenth of its time, where
// through all placements it scored 43.5 % on the same seeds.
inline constexpr VarietyMargins DefaultMargins{.placing = 25, .moving = 8, .placingTurns = 6};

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
