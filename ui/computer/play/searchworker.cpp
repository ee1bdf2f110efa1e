#include "searchworker.h"

#include "guard.h"

#include "nullview.h"

#include <atomic>
#include <optional>
#include <string>

namespace mlyn {

struct SearchWorker::Job {
    Job(const Game& original, std::vector<GameState> past, const SearchLimits& searchLimits,
        std::uint64_t gen)
        : game(original, view), history(std::move(past)), limits(searchLimits), generation(gen)
    {
        limits.stop = &stop;
    }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // The worker's own copy of the game, so that it never touches the window's view.
    NullView view;
    Game game;
    std::vector<GameState> history;
    SearchLimits limits;
    std::uint64_t generation;
    std::atomic<bool> stop{false};
};

SearchWorker::SearchWorker(MoveChooser chooser)
    : m_chooser(std::move(chooser)), m_worker(std::make_unique<QObject>())
{
    if (!m_chooser) {
        m_chooser = [engine = std::make_shared<Engine>()](const Game& game,
                                                          const SearchLimits& limits,
                                                          std::span<const GameState> history) {
            return engine->chooseMove(game, limits, history);
        };
    }
    m_thread.setObjectName(QStringLiteral("search worker"));
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

SearchWorker::~SearchWorker()
{
    stop();
    m_thread.quit();
    m_thread.wait();
    // Searches queued behind the one running were stopped when they were superseded; answers
    // still on their way to this object are dropped with it.
}

void SearchWorker::think(const Game& game, std::vector<GameState> history,
                         const SearchLimits& limits, std::uint64_t generation)
{
    stop();
    auto job = std::make_shared<Job>(game, std::move(history), limits, generation);
    m_job = job;
    QMetaObject::invokeMethod(
        m_worker.get(),
        [this, job] {
            std::vector<int> points;
            const std::optional<std::string> failure =
                failureOf([&] { points = m_chooser(job->game, job->limits, job->history); });
            // The thread goes on serving searches; the one who asked decides what a failure means.
            QMetaObject::invokeMethod(
                this,
                [this, job, points, failure] {
                    if (m_job == job)
                        m_job.reset();
                    if (failure)
                        emit searchFailed(job->generation, QString::fromStdString(*failure));
                    else
                        emit moveChosen(job->generation, points);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void SearchWorker::stop()
{
    if (m_job)
        m_job->stop = true;
    m_job.reset();
}

} // namespace mlyn
