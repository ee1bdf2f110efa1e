#include "recordfile.h"

#include "gamerecord.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace mlyn {

std::variant<QByteArray, QString> readGameFile(const QString& path)
{
    // Asked before opening: a folder opens on Linux and reads as nothing, and opening a FIFO
    // waits for a writer that may never come.
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("Is a directory");
    if (info.exists() && !info.isFile())
        return QStringLiteral("Not a regular file");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    QByteArray bytes = file.read(qint64(MaxRecordBytes) + 1);
    if (file.error() != QFile::NoError)
        return file.errorString();
    return bytes;
}

QString writeGameFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.write(bytes);
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace mlyn
