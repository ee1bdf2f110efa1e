#pragma once

#include "engine.h"

#include <QString>
#include <memory>

class QSettings;

namespace mlyn {

// The level last chosen in the window, and whether the analysis pane was shown, kept for the next
// game against the computer in a small settings file in the user's configuration folder. Only the
// game against the computer reads or writes it.

// The settings file, ~/.config/mlyn/mlyn.ini on Linux; its status() says whether it was read.
std::unique_ptr<QSettings> openSettings();
QString settingsPath();
// Keeps the value under key, written at once; an empty value forgets the key. False when it could
// not be kept: the file cannot be read (it is left as it is), or cannot be written.
bool storeSetting(const QString& key, const QString& value);
// The level kept; Normal when none is, or the file cannot be read or holds no level.
Level storedLevel();
// Keeps the level (see storeSetting).
bool storeLevel(Level level);
// Whether the analysis pane shows; hidden when the file says nothing else.
bool storedAnalysisShown();
bool storeAnalysisShown(bool shown);

} // namespace mlyn
