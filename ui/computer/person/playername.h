#pragma once

#include <QString>

namespace mlyn {

// The name of the person who plays against the computer, as the records of the games and the
// move list name them, kept beside the level in the settings file. Only the game against the
// computer reads or writes it.

// Long enough for a first and a last name, short enough for the move list's heading.
inline constexpr int MaxNameLength = 40;

// A name as typed made fit to keep: control characters and line breaks become spaces, spaces
// are trimmed and runs of them made one, and it is cut to MaxNameLength characters.
QString cleanName(const QString& typed);
// The name kept, cleaned; empty when none is, or the file cannot be read.
QString storedName();
// Keeps the name, cleaned; an empty one forgets it. False when it could not be kept (see
// storeSetting).
bool storeName(const QString& name);
// The name when none is kept: the login name ($USER), else "?".
QString defaultName();
// The name kept, else the default.
QString personName();

} // namespace mlyn
