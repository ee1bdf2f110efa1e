/*
 * Reads and writes game files as raw bytes, and returns failures as text instead of throwing.
 */
#include "recordfile.h"

#include "gamerecord.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace mlyn {

std::variant<QByteArray, QString> readGameFile(const QString& path)
{
    // A folder opens as a file on Linux and reads as nothing.
    if (QFileInfo(path).isDir())
        return QStringLiteral("Is a directory");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    // The byte beyond the limit tells a file that is too long from one that just fits.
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
    // commit() also fails when the write before it did, and the old file then stays.
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace mlyn
