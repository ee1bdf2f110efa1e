#pragma once

#include "endgametables.h"

#include <atomic>
#include <memory>
#include <thread>

namespace mlyn {

// The one owner of the thread that solves the endgames, or reads them from the cache folder where
// an earlier run kept them. Solving takes seconds, more than a move may, so a thread of its own
// does it while the moves before the endgame are searched. The engine holds it and calls it from
// the engine's thread; the solving thread touches only the tables, which it publishes class by
// class.
class EndgameSolver {
public:
    EndgameSolver() = default;
    ~EndgameSolver();
    EndgameSolver(const EndgameSolver&) = delete;
    EndgameSolver& operator=(const EndgameSolver&) = delete;

    // Starts solving the endgames of `topology`, once. When no thread can be had, solves on the
    // caller's thread instead, until `stop` is set.
    void start(const Topology& topology, const std::atomic<bool>* stop);
    bool started() const { return m_tables != nullptr; }
    // The tables once the first class is solved, else null; the search asks them class by class.
    const EndgameTables* ready() const;
    // Stops and joins the solving thread and drops the tables, for another board.
    void reset();

private:
    void join();

    std::unique_ptr<EndgameTables> m_tables;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};

} // namespace mlyn
