#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace mlyn {

// Every modal box the program shows goes through here, so that tests can answer them.
class ModalBoxes {
public:
    virtual ~ModalBoxes() = default;
    // A box with the text and one OK button, titled with the program's name.
    virtual void message(QWidget* parent, const QString& text);
    // An error box with OK and Cancel; true when the user chose OK.
    virtual bool error(QWidget* parent, const QString& text);
    // Ends the program at once, after Cancel in the error box.
    virtual void quit();
    // The desktop's dialogs that choose a file to write or to read, starting at `suggested`;
    // empty when the person cancels.
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& suggested,
                                 const QString& filter);
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& suggested,
                                 const QString& filter);
    // A question box with two buttons named `yes` and `no`, no the default; true for yes.
    virtual bool question(QWidget* parent, const QString& text, const QString& yes,
                          const QString& no);
    // Shows a dialog of the program's own until it is closed: QDialog::Accepted or Rejected.
    virtual int exec(QDialog& dialog);
};

} // namespace mlyn
