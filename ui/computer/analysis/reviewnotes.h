#pragma once

#include "gamereview.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>

class QAction;
class QWidget;

namespace mlyn {

class ComputerGame;
class ModalBoxes;

// Review game for the game in play: reviews its match on the review's thread and gives the game
// the notes it hands back; a turn made, taken back or replaced drops the review. Review game is
// enabled while the game has turns and no review runs. Lives on the window's thread.
class ReviewNotes : public QObject {
    Q_OBJECT
public:
    // What the review uses of the window; all of it outlives this.
    struct Window {
        QWidget& window; // the parent of the progress box and of the box of a failure
        const QString& LANG;
        ModalBoxes& boxes;
        QAction& action;                                 // Review game
        std::function<void(const QString&)> reportError; // what escaped a handler
    };

    // perTurn is the time of each position's analysis.
    ReviewNotes(Window window, ComputerGame& game, std::chrono::milliseconds perTurn);

    // Reviews the game from its first turn; nothing while it has none or a review runs.
    void start();

private:
    bool mayStart() const;
    void updateAction();

    Window m_window;
    ComputerGame& m_game;
    GameReview m_review;
};

} // namespace mlyn
