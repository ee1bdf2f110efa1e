#pragma once

#include "rootturns.h"
#include "search.h"

#include <cstdint>

namespace mlyn {

struct VariedTurn {
    Turn turn = 0;
    std::uint64_t nodes = 0; // visited in scoring the rivals
};

// The turn to play after a search of the root to `depth` plies completed, the best first with its
// exact score and the others with upper bounds: the best or, drawn from the seed, one of the few
// that score within the margin of it. The likeliest rivals are scored exactly by `search` first,
// as far as the clock allows; only the turns scored exactly within the margin of the best of them
// are drawn from, so a turn the search proves worse by more is never played. The best alone is
// played when any score is a win or a loss, as there the difference is the game.
VariedTurn variedTurn(Search& search, const SearchContext& context, const SearchClock& clock,
                      const RootTurns& root, int depth, int margin, std::uint64_t seed);

} // namespace mlyn
