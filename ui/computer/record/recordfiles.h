#pragma once

#include "engine.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

class QWidget;

namespace mlyn {

class ComputerGame;
class ModalBoxes;

// The Game menu's Save..., Open... and Copy of the game in play: the dialogs through the boxes,
// the folder they start in (the documents folder, then the folder of the last file), and the boxes
// that say what failed, in the window's language. Lives on the window's thread.
class RecordFiles {
public:
    // boxes, window (the boxes' parent), language (the window's LANG) and game outlive this.
    RecordFiles(ModalBoxes& boxes, QWidget& window, const QString& language, ComputerGame& game);

    // Asks where to save the game, then writes its record there atomically, as the game stands
    // once the file is chosen: the computer plays on while the dialog is open.
    void save();
    // Asks which record to open, and plays its game.
    void openChosen();
    // Plays the game a record holds (see ComputerGame::open); a record that cannot be read is
    // said in a box naming fileName.
    void open(const QByteArray& bytes, const QString& fileName, std::optional<int> colour,
              std::optional<Level> level);
    // The record, as Save writes it, as text to the clipboard.
    void copy();

private:
    QString filter() const;
    std::string text() const;

    ModalBoxes& m_boxes;
    QWidget& m_window;
    const QString& LANG;
    ComputerGame& m_game;
    QString m_folder;
};

} // namespace mlyn
