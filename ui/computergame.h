#pragma once

#include "boardpicture.h"
#include "computeropponent.h"
#include "game.h"
#include "turnhistory.h"

#include <QObject>
#include <QString>
#include <optional>
#include <vector>

namespace mlyn {

class ComputerMenu;

// The game against the computer, beside the window's game: the opponent, the start of every
// complete turn for Take back and the draws, the marks of the computer's last turn and of the
// hint, and why a game ended. It does what the person chooses in its menu and keeps the menu's
// ticks and Take back's state. It tells the window what to show through its signals; the window
// carries out every click on the board, the person's and the computer's, and tells it of each.
// Lives on the window's thread; the opponent's searches run on its worker.
class ComputerGame : public QObject {
    Q_OBJECT
public:
    // game, language (the window's LANG, which its texts follow) and menu must outlive this.
    ComputerGame(Game& game, const QString& language, ComputerMenu& menu,
                 ComputerSettings settings);
    ~ComputerGame() override;

    int computerColour() const { return m_opponent.colour(); }
    Level level() const { return m_opponent.level(); }

    // After a new game was set up on the board, its status box saying status.
    void start(Message status);
    // Whether the board is the computer's: a person's click then must change nothing.
    bool computersTurn() const { return m_opponent.hasTurn(); }
    // Before and after each click on the board, the person's or the computer's; status is what
    // the status box says after it.
    void clicking(bool byComputer);
    void clicked(bool byComputer, Message status);

    // Puts the game back at the start of the person's last turn (see TurnHistory::takeBack).
    void takeBack();
    void findHint();
    // From the computer's next move on, and as the default of the next game against it.
    void setLevel(Level level);
    // For the next game, which it asks for when the colour changed.
    void setColour(int colour);
    // Drops the search for good: the window is closing.
    void stop() { m_opponent.stop(); }

    // The marks on the board: the computer's last turn and the hint, none when they show nothing.
    const std::optional<TurnChange>& computerTurn() const { return m_computerTurn; }
    const std::optional<TurnChange>& hint() const { return m_hint; }
    std::vector<Mark> marks() const;
    // Why the loser of the end message lost, for its box; empty when the game gives no reason.
    QString endReason(Message endMessage) const;

signals:
    // A click of the computer's at the centre of point 1..24.
    void clickPoint(int point);
    // The game was set back to an earlier state: the picture is to be painted anew from it and
    // the status box to say status.
    void restored(Message status);
    void marksChanged();
    // The computer plays the other colour from a new game on, which is due now.
    void newGameWanted();
    // A game that the rules of the game itself do not end has ended: the status box says status,
    // and a box says message.
    void ended(const QString& status, const QString& message);
    // A message for a box of its own.
    void message(const QString& text);
    // Something failed that no one foresaw; the game may no longer be what it shows.
    void error(const QString& what);

private:
    // A handler of the menu's choices and the opponent's answers, made safe: what escapes it goes
    // out as error.
    template <class Handler> auto guarded(Handler handler);
    int person() const;
    void updateTakeBack();
    void showHint(const std::vector<int>& points);
    void setMarks(std::optional<TurnChange> computerTurn, std::optional<TurnChange> hint);

    Game& m_game;
    const QString& LANG;
    ComputerMenu& m_menu;
    TurnHistory m_history;
    ComputerOpponent m_opponent; // after m_history, which its searches read
    std::optional<TurnChange> m_computerTurn;
    std::optional<TurnChange> m_hint;
};

} // namespace mlyn
