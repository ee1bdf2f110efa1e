#include "endgamesolver.h"

#include "tablefile.h"

#include <algorithm>
#include <system_error>

#ifdef __linux__
#include <sys/resource.h>
#endif

namespace mlyn {

namespace {

// The solving is background work: the search of the move in hand, on this or another engine,
// must keep its cores and so its clock. On Linux the nice value is the calling thread's own.
void yieldToSearches()
{
#ifdef __linux__
    setpriority(PRIO_PROCESS, 0, 10);
#endif
}

} // namespace

EndgameSolver::~EndgameSolver() { join(); }

void EndgameSolver::start(const Topology& topology, const std::atomic<bool>* stop)
{
    if (m_tables)
        return;
    // Every core, at the low priority of the solving thread's own, which its helpers take on.
    m_tables = std::make_unique<EndgameTables>(topology, endgameCacheFolder(), solverThreads());
    try {
        m_thread = std::thread([tables = m_tables.get(), stop = &m_stop] {
            yieldToSearches();
            tables->solve(stop, builtEndgameStones());
        });
    } catch (const std::system_error&) {
        m_tables->solve(stop, builtEndgameStones());
    }
}

const EndgameTables* EndgameSolver::ready() const
{
    return m_tables && m_tables->solved(3, 3) ? m_tables.get() : nullptr;
}

void EndgameSolver::reset()
{
    join();
    m_tables.reset();
}

void EndgameSolver::join()
{
    if (m_thread.joinable()) {
        m_stop = true;
        m_thread.join();
    }
    m_stop = false;
}

} // namespace mlyn
