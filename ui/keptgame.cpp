/*
 * Holds one unfinished game's record in a single file, so that it outlasts the program. The bytes
 * are passed through without being checked as a game. A file that cannot be read is moved out of
 * the way here, and a caller that finds the bytes useless can do the same through
 * setKeptGameAside().
 */
#include "keptgame.h"

#include "recordfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>
#include <variant>

namespace mlyn {

namespace {

void warn(const QString& text) { std::fprintf(stderr, "mlyn: %s\n", qPrintable(text)); }

} // namespace

QString keptGamePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/mlyn/unfinished.mlyn");
}

std::optional<QByteArray> readKeptGame()
{
    const QString path = keptGamePath();
    if (!QFileInfo::exists(path))
        return std::nullopt;
    auto read = readGameFile(path);
    if (const QString* why = std::get_if<QString>(&read)) {
        setKeptGameAside(*why);
        return std::nullopt;
    }
    return std::get<QByteArray>(std::move(read));
}

QString keepGame(const QByteArray& record)
{
    const QString path = keptGamePath();
    // mkpath() also succeeds when the folder is already there.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("cannot make the folder");
    return writeGameFile(path, record);
}

// With no file there, remove() fails and nothing changes.
void forgetKeptGame() { QFile::remove(keptGamePath()); }

void setKeptGameAside(const QString& why)
{
    const QString path = keptGamePath();
    // The time to the millisecond keeps the names of damaged files apart; QFile::rename() does not
    // overwrite, so a name already taken makes it fail.
    const QString aside =
        QFileInfo(path).absolutePath() +
        QStringLiteral("/unfinished-damaged-%1.mlyn")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")));
    if (QFile::rename(path, aside))
        warn(QStringLiteral("the unfinished game in %1 cannot be taken up (%2); it is kept as %3, "
                            "and a new game starts")
                 .arg(path, why, aside));
    else
        warn(QStringLiteral("the unfinished game in %1 cannot be taken up (%2), nor set aside; a "
                            "new game starts")
                 .arg(path, why));
}

} // namespace mlyn
