#pragma once

#include "engine.h"

#include <QObject>
#include <QString>
#include <array>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace mlyn {

// The commands of the game against the computer, after the window's four: Take back, Hint, and
// the Computer menu with its levels and colours. It only says what the person chose, and shows
// what it is told.
class ComputerMenu : public QObject {
    Q_OBJECT
public:
    // Adds the commands to the menu bar. Their shortcuts also work while `textBox` has the
    // keyboard focus, which would otherwise take Ctrl+Z as its own undo.
    ComputerMenu(QMenuBar& bar, QWidget& textBox);

    QAction* takeBack = nullptr;
    QAction* hint = nullptr;
    QMenu* computer = nullptr;
    std::array<QAction*, 3> level{};  // easy, normal, hard
    std::array<QAction*, 2> colour{}; // the computer plays red, blue

    void retranslate(const QString& LANG);
    // Ticks the level and the colour the computer plays.
    void show(Level chosenLevel, int computerColour);

signals:
    void takeBackChosen();
    void hintChosen();
    void levelChosen(Level level);
    void colourChosen(int colour);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace mlyn
