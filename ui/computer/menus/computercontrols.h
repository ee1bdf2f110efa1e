#pragma once

#include "computeropponent.h"
#include "helppage.h"
#include "turnchange.h"
#include "view.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QMainWindow;
class QPlainTextEdit;

namespace mlyn {

class AnalysisPane;
class BoardKeys;
class BoardPicture;
class ComputerMenu;
class ImageControl;
class ModalBoxes;
class MoveList;

// What the game against the computer adds to the window, made and wired here so that the window
// of two people stays as it is: the commands after the window's four, the move list right of the
// red reserve (the window grows by its width) and under it the analysis pane when shown, the board
// played from the keyboard, the help pages on playing the computer, and the game itself with what
// a person does around it (the name, the record of games, the review, the files), each of which is
// handed what it needs. Lives on the window's thread.
class ComputerControls : public QObject {
    Q_OBJECT
public:
    // What the controls use of the window they are added to; all of it outlives them.
    struct Window {
        QMainWindow& window;
        Game& game;
        const QString& LANG;
        ModalBoxes& boxes;
        BoardPicture& picture;
        ImageControl& board;                      // the board surface, Image1
        QPlainTextEdit& status;                   // the status box, Memo1
        std::function<void(Message)> showMessage; // the prompt, in the status box
        std::function<void()> newGame;            // as New Game does
        std::function<void()> hideOverlays;       // the help pages and the settings panel
        std::function<bool()> helpShown;          // a help page lies over the board
        std::function<void(const std::array<HelpPageFile, 3>&, const std::array<ImageControl*, 3>&)>
            showHelp; // the page of the window's language
        std::function<void(const std::array<HelpPageFile, 3>&, const std::array<ImageControl*, 3>&)>
            loadHelp; // reads the pages' files now
        std::function<void(const QString&)> reportError;
    };

    explicit ComputerControls(Window window);
    ~ComputerControls() override;

    // The commands, after the window's four, in the menu bar, which owns them.
    ComputerMenu* Menu = nullptr;
    MoveList* Moves = nullptr;
    AnalysisPane* Analysis = nullptr; // below the move list while shown
    BoardKeys* Keys = nullptr;
    // In the order of ComputerHelpPages, over the board as the window's help pages are.
    std::array<ImageControl*, 3> ComputerHelp{};

    // A game against the computer with these settings, in place of the one played: the game kept
    // unfinished that no other window plays when `resume`, else a new one.
    void play(ComputerSettings settings, bool resume);
    // Plays the game a record holds (see ComputerGame::open); colour Empty for the record's.
    void open(const QByteArray& record, const QString& fileName, int colour,
              std::optional<Level> level);

    // The window's events that the game against the computer takes part in.
    void personClicked(int x, int y);
    void newGameStarted();
    void retranslate();
    // The window is closing: the search ends, and what is being kept is written.
    void stop();
    // Returns once the game kept and the record of games are written as they stand.
    void waitForWrites();

    // What the board's marks show, and the points' names, for screen readers.
    std::optional<TurnChange> computerTurnShown() const;
    std::optional<TurnChange> hintShown() const;
    QString pointName(int point) const;

private:
    // The game in play and the objects around it, made anew by play.
    struct Play;

    template <class Handler> auto guard(Handler handler);
    void createMoveList();
    void createAnalysisPane();
    // Shows or hides the pane, the move list making room for it or taking the column back.
    void showAnalysis(bool shown);
    // The pane, when shown, analyses the game's position as it stands.
    void followAnalysis();
    void createKeys();
    void createHelpPages();
    void wire();
    void wireMenu();
    void showMarks();
    // The ticks of the level and colour the game in play has, and Take back and Redo.
    void showCommands();
    void showTurns();
    void showStatus(const QString& text);

    Window m_window;
    std::unique_ptr<Play> m_play;
    std::optional<TurnChange> m_analysisMark; // the pane's selected turn, marked as a hint
};

} // namespace mlyn
