#include "analysisworker.h"

#include "endgame/endgametables.h"
#include "endgame/tablefile.h"
#include "guard.h"
#include "matchcopy.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace mlyn {

namespace {

// The analysis deepens until it is stopped.
constexpr std::chrono::milliseconds Endless = std::chrono::hours(24 * 365);

// A niceness of 10 leaves a busy core about nine tenths to a thread of normal priority: the
// computer's search, the hint's, the desktop's programs.
void lowerThisThreadsPriority()
{
#ifdef Q_OS_LINUX
    // Linux keeps a niceness for every thread; Qt's priorities do nothing under its default
    // scheduling policy.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
}

} // namespace

struct AnalysisWorker::Job {
    Job(const Match& original, std::uint64_t gen) : copy(original), generation(gen) {}

    MatchCopy copy;
    std::uint64_t generation;
    std::atomic<bool> stop{false};

    // The newest report not yet taken by the window's thread, and whether one is on its way.
    std::mutex mutex;
    std::optional<std::vector<AnalysedTurn>> latest;
    bool posted = false;
};

AnalysisWorker::AnalysisWorker(EndgameSolver solver)
    : m_solver(std::move(solver)), m_worker(std::make_unique<QObject>())
{
    if (!m_solver) {
        m_solver = [](EndgameTables& tables, int mostStones, const std::atomic<bool>* stop) {
            return tables.solve(stop, std::min(mostStones, builtEndgameStones()));
        };
    }
    m_thread.setObjectName(QStringLiteral("analysis worker"));
    m_worker->moveToThread(&m_thread);
    m_thread.start(QThread::LowPriority);
    QMetaObject::invokeMethod(
        m_worker.get(), [] { lowerThisThreadsPriority(); }, Qt::QueuedConnection);
}

AnalysisWorker::~AnalysisWorker()
{
    stop();
    m_thread.quit();
    m_thread.wait();
}

void AnalysisWorker::analyse(const Match& match, std::uint64_t generation)
{
    stop();
    auto job = std::make_shared<Job>(match, generation);
    m_job = job;
    QMetaObject::invokeMethod(
        m_worker.get(), [this, job] { run(job); }, Qt::QueuedConnection);
}

void AnalysisWorker::stop()
{
    if (m_job)
        m_job->stop = true;
    m_job.reset();
}

void AnalysisWorker::run(const std::shared_ptr<Job>& job)
{
    // Analyses asked for and superseded before their turn came are skipped.
    if (job->stop)
        return;
    const std::optional<std::string> failure = failureOf([&] {
        const int stones = endgameStonesWanted(job->copy.match);
        if (stones > 0 && !prepareTables(*job, stones))
            return;
        AnalysisLimits limits;
        limits.time = Endless;
        limits.stop = &job->stop;
        limits.onDepth = [this, job](const std::vector<AnalysedTurn>& turns) {
            report(job, turns);
        };
        mlyn::analyse(job->copy.match, limits, stones > 0 ? m_tables.get() : nullptr);
    });
    if (!failure)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, job, what = *failure] {
            emit failed(job->generation, QString::fromStdString(what));
        },
        Qt::QueuedConnection);
}

bool AnalysisWorker::prepareTables(Job& job, int stones)
{
    const Topology shape = topologyOf(job.copy.game.A);
    if (!m_tables || !sameShape(shape, m_tablesShape)) {
        m_tables = std::make_unique<EndgameTables>(shape, endgameCacheFolder(), solverThreads());
        m_tablesShape = shape;
        m_tablesStones = 0;
    }
    if (m_tablesStones >= stones)
        return true;
    QMetaObject::invokeMethod(
        this, [this, generation = job.generation] { emit tablesLoading(generation); },
        Qt::QueuedConnection);
    // A stop keeps the classes solved so far, and the next position goes on from there.
    if (!m_solver(*m_tables, stones, &job.stop))
        return false;
    m_tablesStones = stones;
    return true;
}

void AnalysisWorker::report(const std::shared_ptr<Job>& job, const std::vector<AnalysedTurn>& turns)
{
    std::lock_guard lock(job->mutex);
    job->latest = turns;
    if (job->posted)
        return;
    job->posted = true;
    QMetaObject::invokeMethod(
        this,
        [this, job] {
            std::vector<AnalysedTurn> newest;
            {
                std::lock_guard lock(job->mutex);
                newest = std::move(*job->latest);
                job->latest.reset();
                job->posted = false;
            }
            emit analysed(job->generation, newest);
        },
        Qt::QueuedConnection);
}

} // namespace mlyn
