#pragma once

#include <functional>

class QWidget;

namespace mlyn {

class TForm1;

// Gives the board, the two reserves and the help pages names and descriptions for screen
// readers. They are made when a reader asks, so they speak the window's language and tell the
// game as it stands. Call once, when the window's controls exist.
void describeForScreenReaders(TForm1& form);
// The same for the pages on playing against the computer, once the window has made them.
void describeComputerHelp(TForm1& form);

// Gives screen readers the board's points, named with what stands on them ("d2, blue stone"), and
// the one under the keyboard's cursor as the board's focused child; for the game against the
// computer.
void describePoints(TForm1& form, std::function<int()> cursor);
// Tells screen readers that the cursor moved to point 1..24.
void announceCursor(QWidget* board, int point);
// Tells screen readers the status box's new text.
void announceStatus(QWidget* statusBox);

// Tells screen readers that the names and descriptions changed with the language.
void announceLanguageChange(TForm1& form);
// Tells screen readers that what a control's description tells has changed, such as the marks on
// the board.
void announceDescriptionChange(QWidget* control);

} // namespace mlyn
