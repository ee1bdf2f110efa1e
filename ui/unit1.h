#pragma once

#include "boardpicture.h"
#include "game.h"
#include "view.h"

#include <QMainWindow>
#include <QString>
#include <memory>

class QAction;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace mlyn {

class ComputerOpponent;
class ImageControl;
class ModalBoxes;
struct ComputerSettings;

// The main window: the menu, the two surfaces of the board picture, the status box and the
// settings panel. It owns the one game and shows it.
class TForm1 : public QMainWindow, public View {
    Q_OBJECT
public:
    // Builds the window and runs FormCreate; an error there is shown through boxes before this
    // returns. boxes must outlive the window.
    explicit TForm1(ModalBoxes& boxes);
    ~TForm1() override;

    Game game{*this};
    QString LANG;

    ImageControl* Image3 = nullptr;
    ImageControl* Image1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    ImageControl* Image2 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QPushButton* Button1 = nullptr;
    ImageControl* Image4 = nullptr;
    ImageControl* Image5 = nullptr;
    QAction* MenuItem1 = nullptr;
    QAction* MenuItem4 = nullptr;
    QAction* MenuItem3 = nullptr;
    QAction* MenuItem2 = nullptr;

    void FormCreate();
    void Image1MouseDown(int X, int Y);
    void MenuItem1Click();
    void MenuItem2Click();
    void MenuItem3Click();
    void MenuItem4Click();
    void Image2DblClick();
    void Button1Click();
    void NOVA_HRA();
    void VYPIS_NAPOVEDU();

    // From now on the computer plays one colour, in this game and every new one.
    void playAgainstComputer(ComputerSettings settings);

    // View
    void stone(int point, StoneColour colour) override;
    void clearPoint(int point) override;
    void clearReserveSlot(int player, int slot) override;
    void showMessage(Message message) override;
    void showEndMessage(Message message) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void hideSettings();
    void hideHelp();
    // Runs an event handler; an error that escapes it is reported here and goes no further.
    template <class Handler> void guarded(Handler&& handler) noexcept;
    void reportError(const QString& text) noexcept;

    ModalBoxes& m_boxes;
    std::unique_ptr<BoardPicture> m_picture;
    std::unique_ptr<ComputerOpponent> m_computer; // none when two people play
};

} // namespace mlyn
