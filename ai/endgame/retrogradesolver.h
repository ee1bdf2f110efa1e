#pragma once

#include "endgameclass.h"
#include "positionindex.h"
#include "solverthreads.h"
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

    // Both must outlive the solver. The rounds of a class are shared among `threads` threads, the
    // caller's among them; the values are the same for any number.
    RetrogradeSolver(const Topology& topology, const PositionIndex& index, int threads = 1);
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

    struct Flags;
    // The stages, each of which returns false when stopped.
    bool firstRound(Work& w, const EndgameClass& t, const std::atomic<bool>* stop);
    bool markFirstRound(Work& w, const std::atomic<bool>* stop);
    bool gatherBelow(Work& w, const std::atomic<bool>* stop) const;
    Outcome rounds(Work& w, const EndgameClass& t, const std::atomic<bool>* stop);
    bool passBackMoves(Work& w, const EndgameClass& t, const std::atomic<bool>* stop);
    bool passBackTakes(Work& w, const EndgameClass& t, const std::atomic<bool>* stop);
    // One for each thread, writing the class in hand and the marks of this round.
    std::vector<Resolver> resolvers(Work& w);
    // Takes in what the threads found, and where to go on; true when the pass is whole.
    static bool merge(Work& w, std::span<const Resolver> resolvers, std::uint32_t next,
                      std::uint32_t end);

    // Both sides to move, at `index` and the next.
    void firstValues(Codes& values, Flags& f, std::uint32_t index, PointSet blue, PointSet red,
                     PointSet blueReach, int images) const;
    void firstTurns(Codes& values, Flags& f, std::uint32_t index, PointSet blue, PointSet red,
                    PointSet blueReach, PointSet redReach, int side, int images) const;
    // `steps` has room for MaxEndgameStones * PointCount of them.
    void unmoveBlock(const Work& w, const EndgameClass& t, std::uint32_t b, Resolver& resolver,
                     BlueStep* steps) const;
    void untake(const EndgameClass& t, Resolver& resolver, PointSet blue, PointSet red, int side,
                bool lost, int turns, int images) const;
    // The winner that the end tests after a click announce, or Empty.
    int winner(PointSet blue, PointSet red, bool& tie) const;

    const Topology& m_topology;
    const PositionIndex& m_index;
    SolverThreads m_threads;
    std::unique_ptr<Work> m_work;
};

} // namespace mlyn
