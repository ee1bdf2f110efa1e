#pragma once

#include "boardmarks.h"
#include "computeropponent.h"
#include "filewriter.h"
#include "gamerecord.h"
#include "gamestatistics.h"
#include "keptgame.h"
#include "match.h"
#include "notation.h"
#include "session.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

namespace mlyn {

// The game against the computer, beside the window's game: the match it plays (its turns, its
// one ending, its record), its session (the computer's colour and level, whether its end still
// counts), the opponent, the kept game, and the marks of the computer's last turn and of the hint.
// Every click on the board comes to it, the person's and the computer's, and goes into the match.
// It tells the window what to show, and the objects around it (the name, the record of games, the
// review, the files) what became of the game, through its signals. Lives on the window's thread;
// the opponent's searches run on its worker.
class ComputerGame : public QObject {
    Q_OBJECT
public:
    // game and language (the window's LANG, which its texts follow) must outlive this.
    ComputerGame(Game& game, const QString& language, ComputerSettings settings);

    const Session& session() const { return m_session; }
    const Match& match() const { return m_match; }
    bool canTakeBack() const { return m_match.canTakeBack(m_session.person()); }

    // After a new game was set up on the board: the game this window kept unfinished is
    // abandoned, and the new one has the session given.
    void start(Session session);
    // Takes up the most recent game kept unfinished that no other window plays, with its level and
    // colour, in place of the one on the board. False when there is none; a damaged one is set
    // aside.
    bool resume();
    // Plays the game a record holds from the start of the board on the screen, with the session
    // sessionOf gives it. Why the record cannot be read, in the window's language, and the game
    // stays as it was; empty when it was opened, or no board stands to play it on. The game it
    // replaces stays kept for a later start.
    QString open(const QByteArray& bytes, std::optional<int> colour, std::optional<Level> level);
    // A person's click on the board: nothing on the computer's turn, and once the game is over
    // only a word on how to go on.
    void personClicked(int x, int y);

    // Puts the game back at the start of the person's last turn (see Match::takeBack), or plays
    // again the turns taken back up to the person's next.
    void takeBack();
    void redo();
    void findHint() { m_opponent.findHint(); }
    // A whole turn of the side to act, chosen rather than clicked, from the start of the turn in
    // progress: taken as the same clicks would be, the computer then answering. Nothing on the
    // computer's turn, nor when the rules make no such turn; once the game is over only a word on
    // how to go on.
    void playTurn(const TurnChange& turn);
    // Marks the turn as the hint is marked, or marks none.
    void markTurn(std::optional<TurnChange> turn) { setMarks(m_marks.computerTurn, turn); }
    // True while the game waits for the computer: its search is not to be slowed.
    bool computerToAct() const { return m_opponent.hasTurn(); }
    bool canHint() const { return m_opponent.canHint(); }
    // From the computer's next move on.
    void setLevel(Level level);
    // The person's name changed from `before`: a game taken up with it in its tags takes the new.
    void renamePerson(const QString& before);
    // The review's notes on the first `reviewed` turns, in place of those they had.
    void takeNotes(const std::vector<TurnNote>& notes, std::size_t reviewed);
    // Drops the search for good: the window is closing.
    void stop() { m_opponent.stop(); }
    // Returns once the kept game and the record of games are written as they stand.
    void waitForWrites() { m_writer.flush(); }
    // The thread that writes what the window keeps, the record of games' counts too.
    FileWriter& writer() { return m_writer; }

    // The marks on the board: the computer's last turn and the hint.
    const BoardMarks& marks() const { return m_marks; }

    const PointNames& names() const { return m_names; }
    // The game as its record, the way Save writes it.
    GameRecord record() const;

signals:
    // The game was set back to an earlier state or replaced: the picture is to be painted anew
    // from it and the status box to say status.
    void restored(Message status);
    void marksChanged();
    // What the commands show changed: the session, or whether a turn can be taken back or redone.
    void commandsChanged();
    // The turns, the result, the notes or the players' names changed.
    void turnsChanged();
    // Turns were made, taken back or replaced: what was worked out from the turns no longer holds.
    void historyChanged();
    // The status box is to say text, in place of its prompt.
    void said(const QString& text);
    // The game has just ended: the status box says status, and a box says message.
    void ended(const QString& status, const QString& message);
    // The game ended where it counts, and for the first time: the record of games is to count it.
    void endToCount(Level level, int computerColour, GameResult result);
    // A message for a box of its own.
    void message(const QString& text);
    // Something failed that no one foresaw; the game may no longer be what it shows.
    void error(const QString& what);

private:
    // A handler of the opponent's answers, made safe: what escapes it goes out as error.
    template <class Handler> auto guarded(Handler handler);
    // The one place the session changes, whole; the opponent follows it, and the commands.
    void setSession(Session session);
    // Whether a turn of the person's may be made now; once the game is over, the person is told
    // how to go on.
    bool personMayAct();
    void computerClicked(int point);
    // After a click the match took: a turn it completed is shown, kept and, at the end, told.
    void afterClick(std::size_t turnsBefore, bool byComputer);
    // The game has just ended: says who won, or that it is drawn, and why.
    void announceEnd();
    // Has the game's end counted in the record of games, once a game.
    void countEnd();
    void afterRestore();
    // Plays the game a record holds in place of the one in play, or says why it cannot: a kept
    // one (see KeptGame) when `kept`, with its Redo tag, else one opened.
    QString takeUp(const QByteArray& bytes, bool kept, std::optional<int> colour,
                   std::optional<Level> level);
    // Keeps the game for a later start while it goes on; forgets it once it is over.
    void keep();
    // Keeping the game failed: said once, on stderr.
    void writeFailed(FileWriter::Kind kind, const QString& why);
    void setMarks(std::optional<TurnChange> computerTurn, std::optional<TurnChange> hint);

    Game& m_game;
    const QString& LANG;
    Match m_match;
    PointNames m_names;
    FileWriter m_writer; // before m_kept, whose last jobs it runs
    KeptGame m_kept;
    Session m_session;
    bool m_keepFailed = false;   // keeping the unfinished game failed, and stderr was told
    ComputerOpponent m_opponent; // after m_match, which its searches read
    BoardMarks m_marks;
};

} // namespace mlyn
