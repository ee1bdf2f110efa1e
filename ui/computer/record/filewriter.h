#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace mlyn {

// Writes the files a window keeps (its game kept unfinished, its counts in the record of games)
// on a thread of its own, so that a slow disk never stalls the window: each job runs after every
// job queued before it, and a write still waiting at the end of the queue gives way to a newer
// write of the same file, which would replace it at once. Jobs start as soon as they are queued,
// so that a program killed loses only what was queued in the last write's time. The window's
// thread queues, waits and hears of failures; the writer's thread alone runs the jobs.
class FileWriter : public QObject {
    Q_OBJECT
public:
    // What a job keeps; the failures of each are said apart.
    enum class Kind { KeptGame, Statistics };

    FileWriter();
    // Runs every job queued, then ends its thread.
    ~FileWriter() override;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Writes bytes to path atomically (see writeGameFile).
    void write(Kind kind, const QString& path, QByteArray bytes);
    // Runs job on the writer's thread; it returns why it failed, empty when it did not.
    void run(Kind kind, std::function<QString()> job);
    // A job whose failure no one is told of, such as letting go of a lock.
    void run(std::function<void()> job);
    // Returns once every job queued has run, and failed was emitted for those that failed.
    void flush();

signals:
    // Jobs of a kind began to fail: said on the thread that made the writer, once until a job of
    // that kind succeeds again, so that a disk that stays full is not said after every turn.
    void failed(FileWriter::Kind kind, const QString& why);

private:
    struct Job {
        std::optional<Kind> kind;
        QString path; // a write's; empty for any other job
        QByteArray bytes;
        std::function<QString()> work; // none for a write
    };
    struct Failure {
        Kind kind;
        QString why;
    };

    void queue(Job job);
    void work();
    // Emits failed for the failures that the writer's thread has noted since.
    void report();

    std::mutex m_mutex; // guards everything below but m_thread
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    bool m_stopping = false;
    std::array<bool, 2> m_failing{}; // by Kind: its last job failed
    std::vector<Failure> m_failures; // noted, not yet emitted
    std::thread m_thread;            // last: started once the rest is made
};

} // namespace mlyn
