#pragma once

#include "boardmarks.h"
#include "computeropponent.h"
#include "filewriter.h"
#include "gamerecord.h"
#include "gamereview.h"
#include "keptgame.h"
#include "match.h"
#include "notation.h"
#include "recordfiles.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace mlyn {

class ComputerMenu;
class ModalBoxes;

// The game against the computer, beside the window's game: the match it plays (its turns, its
// one ending, its record), the opponent, the kept game, and the marks of the computer's last turn
// and of the hint. Every click on the board comes to it, the person's and the computer's, and
// goes into the match; it does what the person chooses in its menu (saving and opening records
// through the boxes) and keeps the menu's ticks and states. It tells the window what to show
// through its signals. Lives on the window's thread; the opponent's searches run on its worker.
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
    const Match& match() const { return m_match; }

    // After a new game was set up on the board: the game this window kept unfinished is
    // abandoned, and the computer plays the colour last chosen.
    void start();
    // Takes up the most recent game kept unfinished that no other window plays, with its level and
    // colour, in place of the one on the board. False when there is none; a damaged one is set
    // aside.
    bool resume();
    // Plays the game a record holds from the start of the board on the screen. The computer
    // plays `colour` when given, else the record's Computer tag, else the colour it plays now;
    // the level likewise. A record that cannot be read is said in a box naming `fileName`, and
    // the game stays as it was. The game it replaces stays kept for a later start.
    bool open(const QByteArray& bytes, const QString& fileName, std::optional<int> colour,
              std::optional<Level> level);
    // A person's click on the board: nothing on the computer's turn, and once the game is over
    // only a word on how to go on.
    void personClicked(int x, int y);

    // Puts the game back at the start of the person's last turn (see Match::takeBack), or plays
    // again the turns taken back up to the person's next.
    void takeBack();
    void redo();
    void findHint();
    // A whole turn of the side to act, chosen rather than clicked, from the start of the turn in
    // progress: taken as the same clicks would be, the computer then answering. Nothing on the
    // computer's turn, nor when the rules make no such turn; once the game is over only a word on
    // how to go on.
    void playTurn(const TurnChange& turn);
    // Marks the turn as the hint is marked, or marks none.
    void markTurn(std::optional<TurnChange> turn) { setMarks(m_marks.computerTurn, turn); }
    // True while the game waits for the computer: its search is not to be slowed.
    bool computerToAct() const { return m_opponent.hasTurn(); }
    // The Game menu's Save..., Open... and Copy.
    void save();
    void openChosen();
    void copy();
    // The Game menu's Review game: the notes of the turns it finishes go into the match.
    void review();
    // From the computer's next move on, and as the default of the next game against it.
    void setLevel(Level level);
    // For the next game, which it asks for when the colour changed.
    void setColour(int colour);
    // The person's name, asked in a dialog and kept for every game after; the game in play takes
    // it too unless its record names another player.
    void chooseName();
    // The record of games won and lost, in a dialog.
    void showStatistics();
    // Drops the search for good: the window is closing.
    void stop() { m_opponent.stop(); }
    // Returns once the kept game and the record of games are written as they stand.
    void waitForWrites() { m_writer.flush(); }

    // The marks on the board: the computer's last turn and the hint.
    const BoardMarks& marks() const { return m_marks; }

    const PointNames& names() const { return m_names; }
    // What the status box says at a draw; empty when the game is not drawn.
    QString drawText() const;
    // How the game ended, as the move list closes: the result and why; empty while it goes on.
    QString result() const;
    // How the move list opens: that the game began from a position, empty when it began on the
    // empty board.
    QString beginning() const;
    // The game as its record, the way Save writes it.
    GameRecord record() const;
    // The players as the record names them, blue's first: "Anna – Mlyn hard".
    QString heading() const;

signals:
    // The game was set back to an earlier state or replaced: the picture is to be painted anew
    // from it and the status box to say status.
    void restored(Message status);
    void marksChanged();
    // The turns or the result changed.
    void turnsChanged();
    // The computer plays the other colour from a new game on, which is due now.
    void newGameWanted();
    // The status box is to say text, in place of its prompt.
    void said(const QString& text);
    // The game has just ended: the status box says status, and a box says message.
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
    void computerClicked(int point);
    // After a click the match took: a turn it completed is shown, kept and, at the end, told.
    void afterClick(std::size_t turnsBefore, bool byComputer);
    // The game has just ended: says who won, or that it is drawn, and why.
    void announceEnd();
    // Counts the game's end in the record of games, once a game.
    void countEnd();
    void updateMenu();
    void afterRestore();
    // The match a record's bytes hold, its turns played from the start of this board, with the
    // turns of `redo` played and taken back again; or why it cannot be read.
    // Why it cannot is said in language.
    std::variant<Match::State, QString> readOnBoard(const QByteArray& bytes, bool redo,
                                                    const QString& language) const;
    void takeUp(Match::State state, std::optional<int> colour, std::optional<Level> level);
    // Keeps the game for a later start while it goes on; forgets it once it is over.
    void keep();
    // Keeping the game or counting its end failed: said once, on stderr or in a box.
    void writeFailed(FileWriter::Kind kind, const QString& why);
    void setMarks(std::optional<TurnChange> computerTurn, std::optional<TurnChange> hint);
    // The review's notes on the first `reviewed` turns, in place of those they had.
    void takeNotes(const std::vector<TurnNote>& notes, std::size_t reviewed);

    Game& m_game;
    const QString& LANG;
    ComputerMenu& m_menu;
    ModalBoxes& m_boxes;
    QWidget& m_window;
    Match m_match;
    PointNames m_names;
    FileWriter m_writer; // before m_kept, whose last jobs it runs
    KeptGame m_kept;
    RecordFiles m_files;
    int m_chosenColour;          // for every new game; an opened or resumed one may differ
    bool m_keepFailed = false;   // keeping the unfinished game failed, and stderr was told
    bool m_counted = false;      // this game's end is in the record of games already
    ComputerOpponent m_opponent; // after m_match, which its searches read
    BoardMarks m_marks;
    // After m_match: dropped, its thread joined, first. A change of the turns drops it too.
    GameReview m_review;
};

} // namespace mlyn
