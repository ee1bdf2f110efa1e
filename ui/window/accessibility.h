#pragma once

#include <QString>
#include <array>
#include <functional>

class QWidget;

namespace mlyn {

class Game;
class ImageControl;
class TForm1;

// Gives the board, the two reserves and the help pages names and descriptions for screen
// readers. They are made when a reader asks, so they speak the window's language and tell the
// game as it stands. Call once, when the window's controls exist.
void describeForScreenReaders(TForm1& form);
// The same for the pages on playing against the computer, in the order of ComputerHelpPages.
void describeComputerHelp(const std::array<ImageControl*, 3>& pages);

// Gives screen readers the points of the board that shows the game, named with what stands on
// them ("d2, blue stone") in the language LANG names, and the one under the keyboard's cursor as
// the board's focused child; for the game against the computer. The game and LANG must outlive
// the board.
void describePoints(ImageControl& board, const Game& game, const QString& LANG,
                    std::function<int()> cursor, std::function<QString(int)> pointName);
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
