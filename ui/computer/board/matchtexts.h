#pragma once

#include "gamerecord.h"
#include "match.h"

#include <QString>

namespace mlyn {

// What the move list and the status box say of a match against the computer, in the window's
// language LANG.

// Whether the game began from a position set up rather than the empty board.
bool fromPosition(const Match& match);
// How the move list opens: that the game began from a position; empty when it began on the empty
// board.
QString beginningText(const Match& match, const QString& LANG);
// How the move list closes: the result and why; empty while the game goes on.
QString resultText(const Match& match, const QString& LANG);
// What the status box says at a draw; empty when the game is not drawn.
QString drawText(const Match& match, const QString& LANG);
// What the status box says at the end: who won, or that it is drawn.
QString endStatusText(const Match& match, const QString& LANG);
// The players as the record names them, blue's first: "Anna – Mlyn hard".
QString headingText(const GameRecord& record);

} // namespace mlyn
