/*
 * Runs jobs one at a time on a second thread, fed through a queue under one mutex. write and run
 * add jobs and wake work, which takes the front job, runs it unlocked and notes a first failure.
 * report then emits the noted failures on this object's own thread, reached by a queued call or
 * directly from flush.
 */
#include "filewriter.h"

#include "recordfile.h"

#include <QCoreApplication>
#include <exception>

namespace mlyn {

FileWriter::FileWriter() : m_thread([this] { work(); }) {}

FileWriter::~FileWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void FileWriter::write(Kind kind, const QString& path, QByteArray bytes)
{
    {
        std::lock_guard lock(m_mutex);
        // Nothing runs between the two, so the older bytes would be overwritten unread.
        if (!m_jobs.empty() && !m_jobs.back().work && m_jobs.back().path == path) {
            // The job being run has already left the queue, so only a write not yet begun is
            // changed here.
            m_jobs.back().bytes = std::move(bytes);
            m_jobs.back().kind = kind;
            return;
        }
    }
    queue({kind, path, std::move(bytes), {}});
}

void FileWriter::run(Kind kind, std::function<QString()> job)
{
    queue({kind, {}, {}, std::move(job)});
}

void FileWriter::run(std::function<void()> job)
{
    queue({std::nullopt, {}, {}, [job = std::move(job)] {
               job();
               return QString();
           }});
}

void FileWriter::queue(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void FileWriter::flush()
{
    {
        std::unique_lock lock(m_mutex);
        // An empty queue is not enough: the last job is popped before it runs, and m_busy covers
        // that time.
        m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
    }
    report();
}

void FileWriter::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return !m_jobs.empty() || m_stopping; });
        // Reached with an empty queue only when stopping, so jobs still queued at destruction run
        // first.
        if (m_jobs.empty())
            return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        const std::optional<Kind> kind = job.kind;
        m_busy = true;
        lock.unlock();
        QString why;
        try {
            why = job.work ? job.work() : writeGameFile(job.path, job.bytes);
        } catch (const std::exception& e) {
            why = QString::fromLocal8Bit(e.what());
        } catch (...) {
            why = QStringLiteral("?");
        }
        // Its bytes and its closure go before the window may hear that all is written.
        job = {};
        lock.lock();
        m_busy = false;
        if (kind) {
            bool& failing = m_failing[std::size_t(*kind)];
            if (!why.isEmpty() && !failing) {
                m_failures.push_back({*kind, why});
                // Dropped unsent with the writer, whose owner is gone by then.
                QMetaObject::invokeMethod(this, &FileWriter::report, Qt::QueuedConnection);
            }
            // Only a change from success to failure is noted: fail, fail, succeed, fail gives two
            // reports.
            failing = !why.isEmpty();
        }
        if (m_jobs.empty())
            m_idle.notify_all();
    }
}

void FileWriter::report()
{
    std::vector<Failure> failures;
    {
        std::lock_guard lock(m_mutex);
        // Swapped out so that the signal is emitted unlocked, and a slot may queue another job
        // without deadlock.
        failures.swap(m_failures);
    }
    for (const Failure& failure : failures)
        emit failed(failure.kind, failure.why);
}

} // namespace mlyn
