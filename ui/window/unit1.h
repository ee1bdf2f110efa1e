#pragma once

#include "boardpicture.h"
#include "computercontrols.h"
#include "engine.h"
#include "game.h"
#include "helppage.h"
#include "turnchange.h"
#include "view.h"

#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace mlyn {

class ImageControl;
class ModalBoxes;

// The main window: the menu, the two surfaces of the board picture, the status box and the
// settings panel. It owns the one game and shows it; against the computer it also holds the
// controls of the game against the computer, which wire themselves.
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
    // What the game against the computer adds; none while two people play.
    std::unique_ptr<ComputerControls> Computer;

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
    // The help pages in the order of HelpPages.
    std::array<ImageControl*, 3> helpPages() const { return {Image2, Image4, Image5}; }
    // Every help page, the window's and the game against the computer's, shown or not.
    std::vector<ImageControl*> allHelpPages() const;

    // From now on the computer plays one colour, in this game and every new one. With resume, the
    // game against the computer left unfinished last time is taken up again, its level and
    // colour with it.
    void playAgainstComputer(ComputerSettings settings, bool resume = false);
    // Plays the game a record holds against the computer, as the Game menu's Open does; the
    // colour the computer plays (Empty for the record's, else red) and the level (none for the
    // record's, else the one in play) override the record's tags. A record that cannot be read is
    // reported in a box, and a new game starts. fileName names the record in the box.
    void openGame(const QByteArray& record, const QString& fileName, int computerColour,
                  std::optional<Level> level);

    // What the marks on the board show, none when they show nothing: the computer's last turn
    // and the hint.
    std::optional<TurnChange> computerTurnShown() const;
    std::optional<TurnChange> hintShown() const;
    // The name of point 1..24 in the federations' notation against the computer, else its number.
    QString pointName(int point) const;

    // View
    void stone(int point, StoneColour colour) override;
    void clearPoint(int point) override;
    void clearReserveSlot(int player, int slot) override;
    void showMessage(Message message) override;
    void showEndMessage(Message message) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // In this order: the menu, then the images and boxes of the client, whose creation order is
    // their stacking order, then the clicks.
    void createControls();
    void createMenu();
    void createClient();
    void connectControls();
    void hideSettings();
    // Every help page but except.
    void hideHelp(const ImageControl* except = nullptr);
    bool helpShown() const;
    // Reads the files of the pages now; a file that cannot be read throws, and it and those after
    // it leave their pages blank.
    void loadHelpPages(const std::array<HelpPageFile, 3>& files,
                       const std::array<ImageControl*, 3>& pages);
    // Shows the page of the window's language over the board, or the first for any other.
    void showHelp(const std::array<HelpPageFile, 3>& files,
                  const std::array<ImageControl*, 3>& pages);
    // The handler of an event, made safe: an error that escapes it is reported here.
    template <class Handler> auto guard(Handler handler);
    void reportError(const QString& text) noexcept;

    ModalBoxes& m_boxes;
    std::unique_ptr<BoardPicture> m_picture;
    Message m_status = Message::BlueToPlace; // the message the status box shows last
};

} // namespace mlyn
