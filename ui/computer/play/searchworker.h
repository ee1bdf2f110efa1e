#pragma once

#include "engine.h"
#include "game.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace mlyn {

// Finds the points to click for the side to act; called on the worker thread with copies of the
// game and of its history (as Engine::chooseMove takes it) that no one else touches, and expected
// to return soon after *limits.stop turns true.
using MoveChooser = std::function<std::vector<int>(const Game&, const SearchLimits&,
                                                   std::span<const GameState> history)>;

// The thread the computer thinks on, so that the window stays responsive: it owns the thread and
// the chooser, which only that thread calls. The game against the computer starts a search, may
// stop it, and receives one answer for each search, tagged with the occasion it was asked for:
// the move chosen, or the failure of a search that threw.
class SearchWorker : public QObject {
    Q_OBJECT
public:
    // Without a chooser an Engine chooses: the chooser holds it, and only the worker thread uses
    // it.
    explicit SearchWorker(MoveChooser chooser = {});
    // Stops the search and waits for the worker thread, which ends within milliseconds.
    ~SearchWorker() override;
    SearchWorker(const SearchWorker&) = delete;
    SearchWorker& operator=(const SearchWorker&) = delete;

    // Searches on a copy of the game. A search still running is stopped, and its answer comes
    // before this one's.
    void think(const Game& game, std::vector<GameState> history, const SearchLimits& limits,
               std::uint64_t generation);
    void stop();

signals:
    // The points to click in the game of that generation.
    void moveChosen(std::uint64_t generation, const std::vector<int>& points);
    // The search for that generation threw, out of memory included; what says why.
    void searchFailed(std::uint64_t generation, const QString& what);

private:
    struct Job;

    MoveChooser m_chooser;
    QThread m_thread;
    std::unique_ptr<QObject> m_worker; // lives on m_thread: the searches run in its event loop
    std::shared_ptr<Job> m_job;        // the latest search, for stopping it
};

} // namespace mlyn
