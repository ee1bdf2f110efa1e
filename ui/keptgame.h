#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace mlyn {

// The unfinished game against the computer, kept as a record in the desktop's data folder
// ($XDG_DATA_HOME/mlyn/, by default ~/.local/share/mlyn/) after every complete turn, so that
// the next start takes it up again whatever ended the last one. Only the game against the
// computer reads or writes it.

QString keptGamePath();
// The kept record's bytes; none when no game is kept. A file that is there but cannot be read
// is set aside as a damaged one is.
std::optional<QByteArray> readKeptGame();
// Keeps the record in place of the last one, atomically. Returns why it failed, empty when it
// did not.
QString keepGame(const QByteArray& record);
void forgetKeptGame();
// Renames a kept game that could not be taken up, so that nothing of it is lost and the next
// start begins afresh, and says so on stderr, naming why.
void setKeptGameAside(const QString& why);

} // namespace mlyn
