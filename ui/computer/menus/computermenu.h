#pragma once

#include "engine.h"

#include <QObject>
#include <QString>
#include <QWidget>
#include <array>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace mlyn {

// The commands of the game against the computer, after the window's four: Take back, Redo, Hint,
// the Computer menu with its levels, colours and the person's name, and the Game menu that saves,
// opens, copies and reviews the game, shows or hides the analysis pane, shows the record of games
// and the help page on playing against the computer. It only says what the person chose, and
// shows what it is told.
class ComputerMenu : public QObject {
    Q_OBJECT
public:
    // Adds the commands to the menu bar. Their shortcuts also work while `textBox` has the
    // keyboard focus, which would otherwise take Ctrl+Z as its own undo.
    ComputerMenu(QMenuBar& bar, QWidget& textBox);

    QAction* takeBack = nullptr;
    QAction* redo = nullptr;
    QAction* hint = nullptr;
    QMenu* computer = nullptr;
    std::array<QAction*, 3> level{};  // easy, normal, hard
    std::array<QAction*, 2> colour{}; // the computer plays red, blue
    QAction* name = nullptr;          // the person's name, after a line
    QMenu* game = nullptr;
    QAction* save = nullptr;
    QAction* open = nullptr;
    QAction* copy = nullptr;
    QAction* review = nullptr;
    QAction* analysis = nullptr; // checked while the analysis pane shows
    // The record of games won and lost.
    QAction* statistics = nullptr;
    QAction* help = nullptr; // after a line

    // The shortcuts work while `widget` has the keyboard focus too.
    void passShortcutsFrom(QWidget& widget) { widget.installEventFilter(this); }
    void retranslate(const QString& LANG);
    // Ticks the level and the colour the computer plays.
    void show(Level chosenLevel, int computerColour);

signals:
    void takeBackChosen();
    void redoChosen();
    void hintChosen();
    void levelChosen(Level level);
    void colourChosen(int colour);
    void saveChosen();
    void openChosen();
    void copyChosen();
    void reviewChosen();
    void nameChosen();
    void statisticsChosen();
    void analysisChosen(bool shown);
    void helpChosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace mlyn
