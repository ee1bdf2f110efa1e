#pragma once

#include <QString>

class QWidget;

namespace mlyn {

class ComputerGame;
class ModalBoxes;

// Your name...: asks the person's name in a dialog, keeps it for every game after, and has the
// game in play take it too unless its record names another player. Lives on the window's thread.
class NameChoice {
public:
    // boxes, window (the dialog's parent), language (the window's LANG) and game outlive this.
    NameChoice(ModalBoxes& boxes, QWidget& window, const QString& language, ComputerGame& game);

    void choose();

private:
    ModalBoxes& m_boxes;
    QWidget& m_window;
    const QString& LANG;
    ComputerGame& m_game;
};

} // namespace mlyn
