#pragma once

#include "position.h"
#include "scores.h"
#include "topology.h"
#include "turn.h"

#include <array>

namespace mlyn {

// The order in which the search tries a position's turns: the table's turn first, then takes,
// then turns onto the point where the opponent would close a mill, then the killers, then the
// rest by their history. A tier's score leaves room below it for the history of the tiers that
// add it, which never reaches HistoryCap.
enum Tier : int {
    SecondKiller = 1 << 23,
    FirstKiller = 1 << 24,
    BlocksMill = 1 << 25,
    Take = 1 << 26,
    TableTurn = 1 << 30,
};
inline constexpr int HistoryCap = 1 << 22;

// The killers and history of one search, kept from one search to the next and aged between.
class MoveOrder {
public:
    // Scores the n turns of p at `ply` into `scores`.
    void score(const Topology& topology, const Position& p, int ply, Turn tableTurn,
               const Turn* turns, int* scores, int n) const;
    // Brings the best scored turn of those from i on to i.
    static void pickNext(Turn* turns, int* scores, int i, int n);
    // A turn scored below the killers: one that the search may look at less deeply.
    static bool quiet(Turn t, int score) { return !turnTake(t) && score < SecondKiller; }

    // A quiet turn of `side` at `ply` has cut the search off at `depth`.
    void cutoff(int side, int ply, int depth, Turn t);
    // Before each search: the old history counts for less, the killers not at all.
    void newSearch();

private:
    std::array<std::array<Turn, 2>, MaxPly> m_killers{};
    std::array<std::array<std::array<int, PointCount + 1>, PointCount + 1>, 2> m_history{};
};

} // namespace mlyn
