#pragma once

#include <QString>

class QWidget;

namespace mlyn {

class ModalBoxes;

// Shows the record of games against the computer through the boxes, in the window's language: a
// table of the games won, drawn and lost and the longest run of wins for every level and colour
// the computer played, a button that clears the record once a question box has asked, and Close.
void showStatistics(ModalBoxes& boxes, QWidget& parent, const QString& LANG);

} // namespace mlyn
