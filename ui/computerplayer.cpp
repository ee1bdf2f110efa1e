#include "computerplayer.h"

#include "nullview.h"

#include <atomic>

namespace mlyn {

struct ComputerPlayer::Job {
    Job(const Game& original, const SearchLimits& searchLimits, std::uint64_t gen)
        : game(original, view), limits(searchLimits), generation(gen)
    {
        limits.stop = &stop;
    }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // The worker's own copy of the game, so that it never touches the window's view.
    NullView view;
    Game game;
    SearchLimits limits;
    std::uint64_t generation;
    std::atomic<bool> stop{false};
};

ComputerPlayer::ComputerPlayer(MoveChooser chooser)
    : m_chooser(std::move(chooser)), m_worker(std::make_unique<QObject>())
{
    if (!m_chooser) {
        m_chooser = [engine = std::make_shared<Engine>()](const Game& game,
                                                          const SearchLimits& limits) {
            return engine->chooseMove(game, limits);
        };
    }
    m_thread.setObjectName(QStringLiteral("computer player"));
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

ComputerPlayer::~ComputerPlayer()
{
    stop();
    m_thread.quit();
    m_thread.wait();
    // Searches queued behind the one running were stopped when they were superseded; answers
    // still on their way to this object are dropped with it.
}

void ComputerPlayer::think(const Game& game, const SearchLimits& limits, std::uint64_t generation)
{
    stop();
    auto job = std::make_shared<Job>(game, limits, generation);
    m_job = job;
    QMetaObject::invokeMethod(
        m_worker.get(),
        [this, job] {
            std::vector<int> points;
            try {
                points = m_chooser(job->game, job->limits);
            } catch (...) {
                // No move is better than ending the program; the window just waits.
                points.clear();
            }
            QMetaObject::invokeMethod(
                this,
                [this, job, points] {
                    if (m_job == job)
                        m_job.reset();
                    emit moveChosen(job->generation, points);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void ComputerPlayer::stop()
{
    if (m_job)
        m_job->stop = true;
    m_job.reset();
}

} // namespace mlyn
