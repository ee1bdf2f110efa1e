#include "endgametables.h"

#include "endgameclass.h"
#include "game.h"
#include "positionindex.h"
#include "retrogradesolver.h"

#include <algorithm>
#include <utility>

namespace mlyn {

namespace {

int classOf(int blueStones, int redStones)
{
    for (std::size_t c = 0; c < ClassStones.size(); ++c) {
        if (ClassStones[c][0] == blueStones && ClassStones[c][1] == redStones)
            return static_cast<int>(c);
    }
    return -1;
}

} // namespace

struct EndgameTables::Impl {
    explicit Impl(const Topology& t) : topology(t), solver(topology, index)
    {
        for (std::size_t c = 0; c < tables.size(); ++c) {
            EndgameClass& table = tables[c];
            table.blue = ClassStones[c][0];
            table.red = ClassStones[c][1];
            table.redSets = index.binomial(PointCount - table.blue, table.red);
        }
    }

    Topology topology;
    PositionIndex index;
    std::array<EndgameClass, ClassStones.size()> tables;
    RetrogradeSolver solver;
};

EndgameTables::EndgameTables(const Topology& topology) : m_impl(std::make_unique<Impl>(topology)) {}

EndgameTables::~EndgameTables() = default;

bool EndgameTables::solve(const std::atomic<bool>* stop, int mostStones)
{
    auto& tables = m_impl->tables;
    for (std::size_t c = 0; c < tables.size(); ++c) {
        EndgameClass& t = tables[c];
        if (t.ready.load(std::memory_order_acquire) || t.beyondReach ||
            std::max(t.blue, t.red) > mostStones)
            continue;
        // Four against three is needed below three against four.
        if (c == ThreeFour && !tables[FourThree].ready.load(std::memory_order_acquire))
            continue;
        // Unless a tie between blocked players went to blue somewhere, three against four is
        // four against three with the colours swapped.
        if (c == ThreeFour && !tables[ThreeThree].tieSeen && !tables[FourThree].tieSeen) {
            t.mirrored = true;
            t.ready.store(true, std::memory_order_release);
            continue;
        }
        if (stop != nullptr && stop->load(std::memory_order_relaxed))
            return false;
        switch (m_impl->solver.solve(c, t, tables[ThreeThree], stop)) {
        case RetrogradeSolver::Outcome::Solved:
            break;
        case RetrogradeSolver::Outcome::Stopped:
            return false;
        case RetrogradeSolver::Outcome::TooDeep:
            t.beyondReach = true;
            m_impl->solver.drop();
            break;
        }
    }
    return true;
}

bool EndgameTables::solved(int blueStones, int redStones) const
{
    const int c = classOf(blueStones, redStones);
    return c >= 0 && m_impl->tables[c].ready.load(std::memory_order_acquire);
}

EndgameValue EndgameTables::probe(PointSet blue, PointSet red, int sideToMove) const
{
    if ((blue & red) != 0 || ((blue | red) & ~AllPoints) != 0 ||
        (sideToMove != Blue && sideToMove != Red))
        return {};
    const int c = classOf(bitCount(blue), bitCount(red));
    if (c < 0)
        return {};
    const EndgameClass* t = &m_impl->tables[c];
    if (!t->ready.load(std::memory_order_acquire))
        return {};
    if (t->mirrored) {
        std::swap(blue, red);
        sideToMove = sideToMove == Blue ? Red : Blue;
        t = &m_impl->tables[FourThree];
    }
    const Code code = t->values[m_impl->index.indexOf(t->redSets, blue, red, sideToMove)];
    if (code < Resolved)
        return {EndgameValue::Draw, 0};
    return {isWin(code) ? EndgameValue::Win : EndgameValue::Loss, turnsOf(code)};
}

} // namespace mlyn
