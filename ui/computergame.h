#pragma once

#include "boardpicture.h"
#include "computeropponent.h"
#include "game.h"
#include "gamerecord.h"
#include "notation.h"
#include "turnhistory.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace mlyn {

class ComputerMenu;
class ModalBoxes;

// The game against the computer, beside the window's game: the opponent, the start of every
// complete turn for Take back, Redo, the draws and the record, the marks of the computer's last
// turn and of the hint, and why a game ended. It does what the person chooses in its menu (saving
// and opening records included, through the boxes) and keeps the menu's ticks and states. It keeps
// the unfinished game after every complete turn, so that the next start can take it up again. It
// tells the window what to show through its signals; the window carries out every click on the
// board, the person's and the computer's, and tells it of each. Lives on the window's thread; the
// opponent's searches run on its worker.
class ComputerGame : public QObject {
    Q_OBJECT
public:
    // game, language (the window's LANG, which its texts follow), menu, boxes and window (the
    // parent of its boxes) must outlive this.
    ComputerGame(Game& game, const QString& language, ComputerMenu& menu, ModalBoxes& boxes,
                 QWidget& window, ComputerSettings settings);
    ~ComputerGame() override;

    int computerColour() const { return m_opponent.colour(); }
    Level level() const { return m_opponent.level(); }

    // After a new game was set up on the board, its status box saying status. The game kept
    // unfinished is forgotten, unless keepOld: then it stays until this game has a turn to keep.
    void start(Message status, bool keepOld = false);
    // Takes up the game kept unfinished last time, with its level and colour, in place of the
    // one on the board. False when none is kept, or it is damaged: then it is set aside and the
    // caller starts a new game.
    bool resume();
    // Plays the game a record holds, from the start of the board on the screen. The computer
    // plays `colour` when given, else the record's Computer tag, else the colour it plays now;
    // the level likewise. A record that cannot be read is said in a box naming `fileName`, and
    // the game stays as it was. Returns whether the record was taken.
    bool open(const QByteArray& bytes, const QString& fileName, std::optional<int> colour,
              std::optional<Level> level);
    // Whether the board is the computer's: a person's click then must change nothing.
    bool computersTurn() const { return m_opponent.hasTurn(); }
    // Before and after each click on the board, the person's or the computer's; status is what
    // the status box says after it.
    void clicking(bool byComputer);
    void clicked(bool byComputer, Message status);

    // Puts the game back at the start of the person's last turn (see TurnHistory::takeBack), or
    // plays again the turns taken back up to the person's next.
    void takeBack();
    void redo();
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

    // The game's complete turns, blue's first, and its points' names.
    std::vector<TurnChange> turns() const { return m_history.turns(); }
    const PointNames& names() const { return m_names; }
    // Whether the game ended in a draw.
    bool drawn() const { return m_game.winner() == Empty && m_history.draw() != Draw::None; }
    // How the game ended, as the move list closes: the result and why; empty while it goes on.
    QString result() const;
    // The game as its record, the way Save writes it.
    GameRecord record() const;

signals:
    // A click of the computer's at the centre of point 1..24.
    void clickPoint(int point);
    // The game was set back to an earlier state: the picture is to be painted anew from it and
    // the status box to say status.
    void restored(Message status);
    void marksChanged();
    // The turns or the result changed.
    void turnsChanged();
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
    void updateMenu();
    void afterRestore(Message status);
    // Rebuilds the game from the start of its board by the turns, then takes back `undone`,
    // kept for redo. Changes nothing and returns false when a turn is not legal where it stands.
    std::optional<Message> replay(const std::vector<TurnChange>& turns,
                                  const std::vector<TurnChange>& undone);
    // The record the bytes hold, its turns played by the rules from the start of this board.
    std::variant<GameRecord, RecordError> readOnBoard(const QByteArray& bytes) const;
    bool takeUp(const GameRecord& record, const std::vector<TurnChange>& undone,
                std::optional<int> colour, std::optional<Level> level);
    // After a turn: the draw it made, if any, ends the game.
    void noteDraw();
    // Keeps the game for the next start while it goes on; forgets it once it is over.
    void keep();
    bool over() const;
    void save();
    void openChosen();
    void copy();
    QString filter() const;
    // The record as kept for the next start: with the turns redo would play again.
    QByteArray keptText() const;
    void showHint(const std::vector<int>& points);
    void setMarks(std::optional<TurnChange> computerTurn, std::optional<TurnChange> hint);

    Game& m_game;
    const QString& LANG;
    ComputerMenu& m_menu;
    ModalBoxes& m_boxes;
    QWidget& m_window;
    TurnHistory m_history;
    PointNames m_names;
    std::vector<std::pair<std::string, std::string>> m_tags; // of an opened record, kept on
    QString m_folder;            // where the last record was saved or opened
    bool m_keepFailed = false;   // keeping the unfinished game failed, and stderr was told
    ComputerOpponent m_opponent; // after m_history, which its searches read
    std::optional<TurnChange> m_computerTurn;
    std::optional<TurnChange> m_hint;
};

} // namespace mlyn
