#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace mlyn {

// When a search must end: at its stop flag, at its deadline, at its node budget. Read by the
// search's own thread; only the stop flag comes from another.
class SearchClock {
public:
    using Clock = std::chrono::steady_clock;

    // A search begun at `begin` with `time` to answer in, unless the stop flag or the node budget
    // (0 for none) ends it first.
    void start(Clock::time_point begin, std::chrono::milliseconds time,
               const std::atomic<bool>* stop, std::uint64_t maxNodes)
    {
        m_begin = begin;
        m_time = time;
        m_stop = stop;
        m_maxNodes = maxNodes;
        // A little is kept back for unwinding and for a busy machine, so that the move shows
        // within the level's time.
        m_deadline = begin + time -
                     std::min<std::chrono::milliseconds>(time / 10, std::chrono::milliseconds(50));
    }

    // True when the search must end now, after `nodes` nodes.
    bool expired(std::uint64_t nodes) const
    {
        return (m_stop && m_stop->load(std::memory_order_relaxed)) ||
               (m_maxNodes != 0 && nodes >= m_maxNodes) || Clock::now() >= m_deadline;
    }
    // True when past `sharePercent` of the time: the next iteration would most likely not finish
    // in what is left.
    bool pastShare(int sharePercent) const
    {
        return Clock::now() - m_begin > m_time * sharePercent / 100;
    }
    std::uint64_t maxNodes() const { return m_maxNodes; }
    // The same clock with another node budget, 0 for none: for searches that share what one
    // search left of it.
    SearchClock withNodeBudget(std::uint64_t maxNodes) const
    {
        SearchClock clock = *this;
        clock.m_maxNodes = maxNodes;
        return clock;
    }
    Clock::time_point begin() const { return m_begin; }
    std::chrono::milliseconds time() const { return m_time; }
    std::chrono::microseconds elapsed() const
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - m_begin);
    }

private:
    Clock::time_point m_begin;
    Clock::time_point m_deadline;
    std::chrono::milliseconds m_time{};
    const std::atomic<bool>* m_stop = nullptr;
    std::uint64_t m_maxNodes = 0;
};

} // namespace mlyn
