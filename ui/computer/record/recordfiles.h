#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace mlyn {

class ModalBoxes;

// The files of the Game menu: the dialogs of Save... and Open... through the boxes, the folder
// they start in (the documents folder, then the folder of the last file), and the boxes that say
// what failed, in the window's language. Lives on the window's thread.
class RecordFiles {
public:
    // boxes, window (the boxes' parent) and language (the window's LANG) must outlive this.
    RecordFiles(ModalBoxes& boxes, QWidget& window, const QString& language);

    // Asks where to save the record, then writes its text there atomically, as `text` gives it
    // once the file is chosen: the computer plays on while the dialog is open.
    void save(const std::function<std::string()>& text);
    // Asks which record to open: its bytes and path; none when the person cancelled, or the file
    // could not be read, which a box then says.
    std::optional<std::pair<QByteArray, QString>> chooseToOpen();

private:
    QString filter() const;

    ModalBoxes& m_boxes;
    QWidget& m_window;
    const QString& LANG;
    QString m_folder;
};

} // namespace mlyn
