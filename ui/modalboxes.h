#pragma once

#include <QString>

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
};

} // namespace mlyn
