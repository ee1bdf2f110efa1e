#pragma once

#include "boardpicture.h"
#include "engine.h"
#include "game.h"
#include "turnhistory.h"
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
    // The commands of the game against the computer, after the four; a game of two people has
    // none of them.
    QAction* MenuTakeBack = nullptr;
    QAction* MenuHint = nullptr;
    QMenu* MenuComputer = nullptr;
    std::array<QAction*, 3> MenuLevel{};  // easy, normal, hard
    std::array<QAction*, 2> MenuColour{}; // the computer plays red, blue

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
    void TakeBackClick();
    void HintClick();
    // From the computer's next move on, and as the default of the next game against it.
    void chooseLevel(Level level);
    // Starts a new game with the computer playing that colour.
    void chooseColour(int colour);

    // What the marks on the board show, none when they show nothing: the computer's last turn
    // and the hint.
    const std::optional<TurnChange>& computerTurnShown() const { return m_computerTurn; }
    const std::optional<TurnChange>& hintShown() const { return m_hint; }

    // View
    void stone(int point, StoneColour colour) override;
    void clearPoint(int point) override;
    void clearReserveSlot(int player, int slot) override;
    void showMessage(Message message) override;
    void showEndMessage(Message message) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void hideSettings();
    void hideHelp();
    // Runs an event handler; an error that escapes it is reported here and goes no further.
    template <class Handler> void guarded(Handler&& handler) noexcept;
    void reportError(const QString& text) noexcept;

    void createComputerMenu();
    void retranslateComputerMenu();
    int person() const;
    // After each click in the game against the computer: the person's, or the computer's own.
    void afterClick(bool byComputer);
    void announceDraw(Draw draw);
    void showHint(const std::vector<int>& points);
    void computerFailed(const QString& what);
    void updateMarks();
    // Paints the whole picture anew from the game, for a state not reached by clicks.
    void repaintGame();

    ModalBoxes& m_boxes;
    std::unique_ptr<BoardPicture> m_picture;
    std::unique_ptr<ComputerOpponent> m_computer; // none when two people play
    TurnHistory m_history;                        // of the game against the computer
    Message m_status = Message::BlueToPlace;      // the message the status box shows last
    std::optional<TurnChange> m_computerTurn;
    std::optional<TurnChange> m_hint;
};

} // namespace mlyn
