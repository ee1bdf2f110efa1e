#pragma once

#include <QByteArray>
#include <QString>
#include <variant>

namespace mlyn {

// The files that keep games, read and written whole.

// The bytes of a file, or why it could not be read (the system's reason). A file longer than a
// record may be is read only far enough to tell, so that the reader can refuse it. Anything but a
// regular file (a folder, a FIFO, a device) is refused without being opened.
std::variant<QByteArray, QString> readGameFile(const QString& path);

// Writes the file atomically: a failed write leaves the old file whole. Returns the system's
// reason for a failure, empty on success.
QString writeGameFile(const QString& path, const QByteArray& bytes);

} // namespace mlyn
