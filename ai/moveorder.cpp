/*
 * Ranks turns so that the search meets the likely best ones early. score reads the killers and
 * history that cutoff records, pickNext then draws the turns one by one, and newSearch ages what
 * was learned.
 */
#include "moveorder.h"

#include <algorithm>
#include <utility>

namespace mlyn {

void MoveOrder::score(const Topology& topology, const Position& p, int ply, Turn tableTurn,
                      const Turn* turns, int* scores, int n) const
{
    const int me = p.side;
    const PointSet opponent = p.stones[me ^ 1];
    for (int i = 0; i < n; ++i) {
        const Turn t = turns[i];
        const int to = turnTo(t);
        // History is at most 1 << 22, below the gap between tiers, so adding it sorts within a
        // tier without lifting a turn into the next.
        int s = m_history[me][turnFrom(t)][to];
        if (t == tableTurn)
            s = TableTurn;
        else if (turnTake(t))
            s = Take + s;
        else if (topology.inMill(opponent | bitOf(to), to))
            s = BlocksMill + s;
        else if (t == m_killers[ply][0])
            s = FirstKiller;
        else if (t == m_killers[ply][1])
            s = SecondKiller;
        scores[i] = s;
    }
}

void MoveOrder::pickNext(Turn* turns, int* scores, int i, int n)
{
    // One step of a selection sort: called with i rising from 0, it spares sorting turns that a
    // cutoff leaves untried.
    int pick = i;
    for (int j = i + 1; j < n; ++j) {
        if (scores[j] > scores[pick])
            pick = j;
    }
    std::swap(turns[i], turns[pick]);
    std::swap(scores[i], scores[pick]);
}

void MoveOrder::cutoff(int side, int ply, int depth, Turn t)
{
    // Skipping a repeated first killer keeps the two slots from holding the same turn.
    if (m_killers[ply][0] != t) {
        m_killers[ply][1] = m_killers[ply][0];
        m_killers[ply][0] = t;
    }
    int& h = m_history[side][turnFrom(t)][turnTo(t)];
    h = std::min(h + depth * depth, HistoryCap);
}

void MoveOrder::newSearch()
{
    for (auto& side : m_history) {
        for (auto& from : side) {
            for (int& h : from)
                h /= 4;
        }
    }
    m_killers = {};
}

} // namespace mlyn
