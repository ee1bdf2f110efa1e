#pragma once

#include "endgameclass.h"
#include "positionindex.h"
#include "topology.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace mlyn {

// Solves the classes of endgames one at a time by retrograde analysis: a first round values what
// each position's own turns decide, then round by round the positions resolved last pass their
// values back to the positions that lead to them, by a move or by a take out of a class below.
// A stop leaves the class in hand here, and the next call goes on from where it stopped: at a
// block of positions, or an entry of a list, that it has not touched yet.
class RetrogradeSolver {
public:
    enum class Outcome { Solved, Stopped, TooDeep };

    // Both must outlive the solver.
    RetrogradeSolver(const Topology& topology, const PositionIndex& index);
    ~RetrogradeSolver();

    // Solves class c into `table`; `lower` is three against three, where a take from it lands.
    Outcome solve(std::size_t c, EndgameClass& table, const EndgameClass& lower,
                  const std::atomic<bool>* stop);
    // Forgets the class in hand.
    void drop();

private:
    struct Work;
    // Blue's last move taken back: the blue set before it, which had a stone on `from`, by its
    // first index and its points beside.
    struct BlueStep {
        PointSet from = 0;
        std::uint32_t base = 0;
        Beside beside;
    };

    // The stages, each of which returns false when stopped.
    bool firstRound(Work& w, const EndgameClass& t, const std::atomic<bool>* stop) const;
    bool gatherBelow(Work& w, const EndgameClass& t, const EndgameClass& lower,
                     const std::atomic<bool>* stop) const;
    Outcome rounds(Work& w, const EndgameClass& t, const EndgameClass& lower,
                   const std::atomic<bool>* stop) const;
    bool passBackMoves(Work& w, const EndgameClass& t, const std::atomic<bool>* stop) const;
    bool passBackTakes(Work& w, const EndgameClass& t, const EndgameClass& lower,
                       const std::atomic<bool>* stop) const;

    // Both sides to move, at `index` and the next.
    void firstValues(Work& w, std::uint32_t index, PointSet blue, PointSet red,
                     PointSet blueReach) const;
    void firstTurns(Work& w, std::uint32_t index, PointSet blue, PointSet red, PointSet blueReach,
                    PointSet redReach, int side) const;
    // `steps` has room for MaxEndgameStones * PointCount of them.
    void unmoveBlock(Work& w, const EndgameClass& t, std::uint32_t b, Code win,
                     BlueStep* steps) const;
    void untake(const EndgameClass& t, Work& w, PointSet blue, PointSet red, int side, bool lost,
                int turns) const;
    // The winner that the end tests after a click announce, or Empty.
    int winner(PointSet blue, PointSet red, bool& tie) const;

    const Topology& m_topology;
    const PositionIndex& m_index;
    std::unique_ptr<Work> m_work;
};

} // namespace mlyn
