#pragma once

#include "endgame/endgametables.h"
#include "evaluation.h"
#include "movegenerator.h"
#include "moveorder.h"
#include "pastpositions.h"
#include "rootturns.h"
#include "scores.h"
#include "searchclock.h"
#include "transpositiontable.h"

#include <array>
#include <cstdint>
#include <optional>

namespace mlyn {

// What a search reads and updates, all held by the engine that runs it.
struct SearchContext {
    const MoveGenerator& generator;
    const Evaluation& evaluate;
    TranspositionTable& table;
    MoveOrder& order;
    const PastPositions& past;
    // Solved tables to read exact values from, or null.
    const EndgameTables* endgames = nullptr;
    // Whether a return to a position of the game's past scores as a draw only when it is the
    // position's third time, as the game's rule has it, rather than at once: for the values a
    // person reads, where a win that passes through the past once is still a win, as the side
    // that erred there need not err again. A return within the searched line draws at once
    // either way.
    bool pastByRule = false;
    // Whether to play out the mills past the horizon.
    bool quiescence = true;
};

struct SearchResult {
    Turn best = 0;
    int depth = 0; // the deepest iteration completed
    int score = 0;
    std::uint64_t nodes = 0;
};

// The tables' value of a moving-phase position for its side to move, when they hold it and the
// game cannot be drawn for want of a mill before its end: after `withoutMill` turns without one,
// a win or a loss in N turns holds when withoutMill + N stays within TurnsWithoutMill (the turn
// that ends the game wins even when it is the limit's own). A take on the way starts the count
// anew, so this may distrust a win that such a take would have saved, never the other way. A
// draw of the tables is always one. Nor do the tables know the game's past: a line through a
// position that came twice before would draw at once, which is rare enough to leave to them.
std::optional<EndgameValue> trustedEndgameValue(const EndgameTables& tables, const Position& p,
                                                int withoutMill);

// The exact score of a moving-phase position for its side to move at `ply`, when the tables hold
// it and its end comes before the draw for want of a mill (trustedEndgameValue, at the count the
// position carries), else -Infinity.
int endgameScore(const EndgameTables& tables, const Position& p, int ply);

// The most stones, in hand and on the board, at which the analysis and the review load the
// solved endgames, and wait for them: the classes the game builds itself, of ten stones.
inline constexpr int NearEndgameStones = 10;
// The most stones, all on the board, at which the hard level has the endgames built: four takes
// before the classes of ten, so that their build, a minute or so in the background, is done by the
// time the game gets there, and its search reaches them from there on.
inline constexpr int StartEndgamesStones = 14;

// Whether the solved endgames are worth having for a search from p: it is within four takes of
// them, every stone on the board.
bool nearEndgames(const Position& p);

// Principal variation search by iterative deepening, on the thread that calls it. Keeps its
// stacks from one search to the next, so that it allocates nothing while it runs.
class Search {
public:
    // Searches the root turns one iteration deeper at a time, up to `maxDepth`, until the clock
    // ends it; the best turn goes first after each iteration. The turns' scores are the last
    // complete iteration's: the best's exact, the others' upper bounds.
    SearchResult run(const SearchContext& context, const SearchClock& clock, RootTurns& root,
                     int maxDepth, int nextShare);
    // Searches one turn from `root` `depth` plies deep, its own ply included, with the full
    // window: its score is exact, where run knows only the best turn's and bounds of the others.
    // False, the turn's score left as it was, when the clock ended it first.
    bool scoreTurn(const SearchContext& context, const SearchClock& clock, const Position& root,
                   RootTurn& turn, int depth);
    // The positions the last run or scoreTurn visited.
    std::uint64_t nodes() const { return m_nodes; }

private:
    static constexpr int CheckEvery = 1023;   // nodes between looks at the clock
    static constexpr int QuiescencePlies = 4; // mills played out past the horizon, at most

    // One iteration at `depth` over the root turns; false when the clock ended it first.
    bool iterate(RootTurns& root, int depth, SearchResult& result);
    int pvs(const Position& p, int depth, int alpha, int beta, int ply, int reversible);
    // The score that ends the search at p without looking at its turns, or -Infinity.
    int settled(const Position& p, int ply, int reversible);
    // The key of p in the transposition table, its count of turns without a mill in it where
    // that can change its value.
    std::uint64_t tableKey(const Position& p) const;
    // Where the past counts by the rule: whether p's return draws, as its third time in the game
    // and this line together, or as a return within the line alone.
    bool returnDrawsByRule(const Position& p, int ply, int reversible) const;
    // The score of p once the mills that close at once are played out, within alpha and beta.
    int quiesce(const Position& p, int alpha, int beta, int ply, int pliesLeft);
    int searchTurns(const Position& p, int depth, int alpha, int beta, int ply, int reversible,
                    Turn tableTurn);
    int scoreChild(const Position& child, int i, bool quiet, int depth, int alpha, int beta,
                   int ply, int reversible);

    const SearchContext* m_context = nullptr;
    const SearchClock* m_clock = nullptr;
    std::uint64_t m_nodes = 0;
    bool m_stopped = false;
    std::array<std::array<Turn, MaxTurns>, MaxPly> m_turns{};
    std::array<std::array<int, MaxTurns>, MaxPly> m_scores{};
    std::array<std::uint64_t, MaxPly + 1> m_keys{};
    std::array<int, MaxTurns> m_rootScores{}; // of the iteration under way
};

} // namespace mlyn
