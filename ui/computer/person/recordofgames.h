#pragma once

#include "engine.h"
#include "gamestatistics.h"

#include <QObject>
#include <QString>

class QWidget;

namespace mlyn {

class FileWriter;
class ModalBoxes;

// The record of games won, drawn and lost, as the window keeps and shows it: it counts the games
// it is told of in the statistics file and shows the file in the dialog of Statistics.... Which
// games count, and once, the game in play decides. The counts are written by the window's
// writer, and a count that fails is said in a box, once while counting keeps failing. Lives on the
// window's thread.
class RecordOfGames : public QObject {
    Q_OBJECT
public:
    // boxes, window (the dialog's parent), language (the window's LANG) and writer outlive this.
    RecordOfGames(ModalBoxes& boxes, QWidget& window, const QString& language, FileWriter& writer);

    // A game just ended with the computer at this level and colour.
    void count(Level level, int computerColour, GameResult result);
    void show();

private:
    ModalBoxes& m_boxes;
    QWidget& m_window;
    const QString& LANG;
    FileWriter& m_writer;
};

} // namespace mlyn
