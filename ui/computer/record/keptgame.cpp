#include "keptgame.h"

#include "filewriter.h"
#include "recordfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <variant>

namespace mlyn {

namespace {

void warn(const QString& text) { std::fprintf(stderr, "mlyn: %s\n", qPrintable(text)); }

QString stamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
}

// The lock of the game in path, not yet taken. A window holds its lock as long as it plays, so no
// age makes it stale; only a holder that no longer runs does, which QLockFile tells by its PID.
std::unique_ptr<QLockFile> lockOf(const QString& path)
{
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    return lock;
}

QString lockError(const QLockFile& lock, const QString& path)
{
    const QString what = QStringLiteral("cannot lock %1.lock").arg(path);
    return lock.error() == QLockFile::PermissionError ? what + QStringLiteral(": Permission denied")
                                                      : what;
}

// A name no other window and no other game of this one takes, however close in time they start:
// another process has another PID, and a game of this one begun in the same millisecond has
// already taken its name with its lock.
QString newGamePath()
{
    const QString base = KeptGame::folder() + QStringLiteral("/unfinished-%1-%2-")
                                                  .arg(stamp())
                                                  .arg(QCoreApplication::applicationPid());
    QString path;
    for (int n = 1; path.isEmpty() || QFileInfo::exists(path) ||
                    QFileInfo::exists(path + QStringLiteral(".lock"));
         ++n)
        path = base + QString::number(n) + QStringLiteral(".mlyn");
    return path;
}

// The games that may be taken up, the most recently kept first.
QFileInfoList candidates()
{
    const QDir dir(KeptGame::folder());
    QFileInfoList files;
    // Sequential files are listed too, so that one in a game's place is set aside, not tried anew
    // at every start.
    for (const QFileInfo& file :
         dir.entryInfoList({QStringLiteral("unfinished-*.mlyn"), QStringLiteral("unfinished.mlyn")},
                           QDir::Files | QDir::System)) {
        if (!file.fileName().startsWith(QStringLiteral("unfinished-damaged-")))
            files << file;
    }
    std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const QDateTime at = a.lastModified(), bt = b.lastModified();
        return at != bt ? at > bt : a.fileName() > b.fileName();
    });
    return files;
}

} // namespace

KeptGame::KeptGame(FileWriter& writer) : m_writer(writer) {}

KeptGame::~KeptGame() { release(); }

QString KeptGame::folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/mlyn");
}

QString KeptGame::path() const { return m_path; }

std::optional<QByteArray> KeptGame::takeUp()
{
    release();
    // This window's own games are free once the writer has let go of their locks.
    m_writer.flush();
    for (const QFileInfo& file : candidates()) {
        const QString path = file.filePath();
        std::unique_ptr<QLockFile> lock = lockOf(path);
        if (!lock->tryLock(0))
            continue;
        // Its window may have forgotten it between the listing and its lock.
        if (!QFileInfo::exists(path))
            continue;
        m_path = path;
        m_lock = std::move(lock);
        auto read = readGameFile(path);
        if (const QString* why = std::get_if<QString>(&read)) {
            setAside(*why);
            continue;
        }
        return std::get<QByteArray>(std::move(read));
    }
    return std::nullopt;
}

void KeptGame::setAside(const QString& why)
{
    if (m_path.isEmpty())
        return;
    // A write still queued would put the file back in its place.
    m_writer.flush();
    const QString base =
        QFileInfo(m_path).absolutePath() + QStringLiteral("/unfinished-damaged-") + stamp();
    QString aside = base + QStringLiteral(".mlyn");
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = base + QStringLiteral("-%1.mlyn").arg(n);
    QFile file(m_path);
    if (file.rename(aside))
        warn(QStringLiteral("the unfinished game in %1 cannot be taken up (%2); it is kept as %3")
                 .arg(m_path, why, aside));
    else
        warn(QStringLiteral("the unfinished game in %1 cannot be taken up (%2), nor set aside as "
                            "%3 (%4)")
                 .arg(m_path, why, aside, file.errorString()));
    // Nothing of this file is queued any more.
    m_lock.reset();
    m_path.clear();
}

QString KeptGame::keep(const QByteArray& record)
{
    if (m_path.isEmpty()) {
        if (!QDir().mkpath(folder()))
            return QStringLiteral("cannot make the folder %1").arg(folder());
        const QString path = newGamePath();
        // Locked before its first byte, so that no other window takes up a game being begun.
        std::unique_ptr<QLockFile> lock = lockOf(path);
        if (!lock->tryLock(0))
            return lockError(*lock, path);
        m_path = path;
        m_lock = std::move(lock);
    }
    m_writer.write(FileWriter::Kind::KeptGame, m_path, record);
    return {};
}

void KeptGame::forget()
{
    if (m_path.isEmpty())
        return;
    // Removed before the lock goes, so that no other window takes it up in between.
    handOver([path = m_path] { QFile::remove(path); });
}

void KeptGame::release()
{
    if (m_path.isEmpty())
        return;
    handOver({});
}

void KeptGame::handOver(std::function<void()> job)
{
    std::shared_ptr<QLockFile> lock = std::move(m_lock);
    m_writer.run([job = std::move(job), lock] {
        if (job)
            job();
        if (lock)
            lock->unlock();
    });
    m_path.clear();
}

} // namespace mlyn
