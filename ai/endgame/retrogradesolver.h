#pragma once

#include "endgameclass.h"
#include "positionindex.h"
#include "topology.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace mlyn {

// Solves the classes of endgames one at a time by retrograde analysis: a first round values what
// each position's own turns decide, then round by round the positions resolved last pass their
// values back to the positions that lead to them, by a move or by a take out of a class below.
// A table keeps one position of each set of symmetric ones, so a value passed back to a position
// counts for as many of its successors as the resolved one has images. A stop leaves the class in
// hand here, and the next call goes on from where it stopped: at a block of positions, or an entry
// of a list, that it has not touched yet.
class RetrogradeSolver {
public:
    enum class Outcome { Solved, Stopped, TooDeep };

    // Both must outlive the solver.
    RetrogradeSolver(const Topology& topology, const PositionIndex& index);
    ~RetrogradeSolver();

    // Solves class c of `tables` (in the order of ClassStones), whose classes below are ready.
    Outcome solve(std::size_t c, std::span<EndgameClass> tables, const std::atomic<bool>* stop);
    // Forgets the class in hand.
    void drop();

private:
    struct Work;
    struct Lower;
    // Blue's last move taken back: the blue set before it, which had a stone on `from`, by its
    // orbit and the symmetry that takes it there.
    struct BlueStep {
        PointSet from = 0;
        std::uint32_t orbit = 0;
        int toFirst = 0;
    };

    // The stages, each of which returns false when stopped.
    bool firstRound(Work& w, const EndgameClass& t, const std::atomic<bool>* stop) const;
    bool gatherBelow(Work& w, const std::atomic<bool>* stop) const;
    Outcome rounds(Work& w, const EndgameClass& t, const std::atomic<bool>* stop) const;
    bool passBackMoves(Work& w, const EndgameClass& t, const std::atomic<bool>* stop) const;
    bool passBackTakes(Work& w, const EndgameClass& t, const std::atomic<bool>* stop) const;

    // Both sides to move, at `index` and the next.
    void firstValues(Work& w, std::uint32_t index, PointSet blue, PointSet red, PointSet blueReach,
                     int images) const;
    void firstTurns(Work& w, std::uint32_t index, PointSet blue, PointSet red, PointSet blueReach,
                    PointSet redReach, int side, int images) const;
    // `steps` has room for MaxEndgameStones * PointCount of them.
    void unmoveBlock(Work& w, const EndgameClass& t, std::uint32_t b, Code win,
                     BlueStep* steps) const;
    void untake(const EndgameClass& t, Work& w, PointSet blue, PointSet red, int side, bool lost,
                int turns, int images) const;
    // The winner that the end tests after a click announce, or Empty.
    int winner(PointSet blue, PointSet red, bool& tie) const;

    const Topology& m_topology;
    const PositionIndex& m_index;
    std::unique_ptr<Work> m_work;
};

} // namespace mlyn
