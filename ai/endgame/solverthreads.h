#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace mlyn {

// The threads that share the rounds of one class: the caller's own and size() - 1 more, started
// at the first job that wants them and joined when the pool goes. A job is a range of chunks
// that the threads take in increasing order, one at a time, each looking at the stop before it
// takes the next: so the chunks taken are all finished, and they are exactly those below the one
// that run() returns. The extra threads run at the priority of the thread that first runs a job,
// which is low when the solving is background work.
class SolverThreads {
public:
    // At least one: the caller's.
    explicit SolverThreads(int threads);
    ~SolverThreads();
    SolverThreads(const SolverThreads&) = delete;
    SolverThreads& operator=(const SolverThreads&) = delete;

    int size() const { return m_size; }
    // Calls work(chunk, thread) for the chunks of [begin, end), thread being 0 for the caller and
    // below size() for the others, until done or `stop` is set. Returns the first chunk not done:
    // `end` unless stopped. One caller at a time.
    using Work = std::function<void(std::uint32_t chunk, int thread)>;
    std::uint32_t run(std::uint32_t begin, std::uint32_t end, const std::atomic<bool>* stop,
                      const Work& work);

private:
    void serve(int thread, int nice);
    void take(int thread);

    int m_size = 1;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::uint64_t m_job = 0; // the job's number, which wakes the threads
    int m_busy = 0;          // threads still on the job
    bool m_quit = false;
    // The job in hand, set under the mutex before the threads wake.
    const Work* m_work = nullptr;
    const std::atomic<bool>* m_stop = nullptr;
    std::uint32_t m_end = 0;
    std::atomic<std::uint32_t> m_next{0};
};

} // namespace mlyn
