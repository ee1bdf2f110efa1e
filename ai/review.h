#pragma once

#include "analysis.h"
#include "match.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace mlyn {

class EndgameTables;

// What a turn is worth to the side that makes it, as coarse as a review can trust it: the exact
// values and the wins and losses a search found, every other search being unclear.
enum class TurnValue { Loss, Even, Win };

// Win for an analysed win or a search's score above MateBound, Loss for an analysed loss or a
// score below -MateBound, Even for a draw or any other search.
TurnValue valueOf(const AnalysedTurn& turn);

struct ReviewLimits {
    // For the analysis of each position, the solving of the endgames not counted.
    std::chrono::milliseconds time{500};
    // The deepest search in plies, 0 for as deep as the time allows.
    int depth = 0;
    // Set from another thread to end the review soon, with the turns finished before.
    const std::atomic<bool>* stop = nullptr;
    // Called on the reviewing thread after every turn reviewed: how many are done of how many.
    std::function<void(std::size_t done, std::size_t total)> onProgress = nullptr;
};

// One turn of the match, in the position it was made from.
struct TurnReview {
    AnalysedTurn best;   // the analysis's first turn
    AnalysedTurn played; // the turn made, as the same analysis values it
};

// Whether the analysis knows the turn's value for sure: exact by the rules or the tables, or a
// win or a loss the search found. Any other search's score is an estimate.
bool decided(const AnalysedTurn& turn);

// The note the turn at `index` earns against the best one there, if any: only where both values
// are decided, and the played one is worth less.
std::optional<TurnNote> noteOf(std::size_t index, const TurnReview& turn);

struct Review {
    std::vector<TurnNote> notes;   // on the turns whose value fell, in the order of the turns
    std::vector<TurnReview> turns; // turns[i] for the match's turn i, from its first
    bool stopped = false;          // the stop came before the last turn was reviewed
};

// Analyses the position before every turn of the match, from its first, on a copy of its game
// taken back to there, and notes each turn worth less than the best one where both values are
// decided: a blunder ("??") that loses where a draw or a win was to be had, a mistake ("?") that
// gives away a win for a draw; its better turn is the analysis's first. A turn or a best turn
// that the search left unclear earns no note.
// The endgame tables are the caller's when given, else loaded once, when a position comes near
// them. Runs on the calling thread; the match and its game are left as they were.
Review review(const Match& match, const ReviewLimits& limits = {},
              const EndgameTables* endgames = nullptr);

} // namespace mlyn
