#include "solverthreads.h"

#include <algorithm>
#include <system_error>

#ifdef __linux__
#include <sys/resource.h>
#endif

namespace mlyn {

SolverThreads::SolverThreads(int threads) : m_size(std::max(1, threads)) {}

SolverThreads::~SolverThreads()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

std::uint32_t SolverThreads::run(std::uint32_t begin, std::uint32_t end,
                                 const std::atomic<bool>* stop, const Work& work)
{
    if (begin >= end)
        return end;
    // When no thread can be had, the caller does it all: the same chunks, the same values.
    int nice = 0;
#ifdef __linux__
    nice = getpriority(PRIO_PROCESS, 0);
#endif
    while (static_cast<int>(m_threads.size()) + 1 < m_size) {
        try {
            m_threads.emplace_back(
                [this, t = static_cast<int>(m_threads.size()) + 1, nice] { serve(t, nice); });
        } catch (const std::system_error&) {
            m_size = static_cast<int>(m_threads.size()) + 1;
        }
    }
    {
        std::lock_guard lock(m_mutex);
        m_work = &work;
        m_stop = stop;
        m_end = end;
        m_next.store(begin, std::memory_order_relaxed);
        m_busy = static_cast<int>(m_threads.size());
        ++m_job;
    }
    m_wake.notify_all();
    take(0);
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_busy == 0; });
    m_work = nullptr;
    return std::min(m_next.load(std::memory_order_relaxed), end);
}

void SolverThreads::take(int thread)
{
    for (;;) {
        if (m_stop != nullptr && m_stop->load(std::memory_order_relaxed))
            return;
        const std::uint32_t chunk = m_next.fetch_add(1, std::memory_order_relaxed);
        if (chunk >= m_end) {
            // Put back, so that run() can tell the chunks done from those not taken.
            m_next.fetch_sub(1, std::memory_order_relaxed);
            return;
        }
        (*m_work)(chunk, thread);
    }
}

void SolverThreads::serve(int thread, int nice)
{
    // At the priority of the thread that solves, low when it is background work (see
    // EndgameSolver): the searches keep their cores and their clocks. On Linux the nice value is
    // the calling thread's own.
#ifdef __linux__
    setpriority(PRIO_PROCESS, 0, nice);
#else
    (void)nice;
#endif
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_quit || m_job != seen; });
            if (m_quit)
                return;
            seen = m_job;
        }
        take(thread);
        {
            std::lock_guard lock(m_mutex);
            --m_busy;
        }
        m_done.notify_one();
    }
}

} // namespace mlyn
