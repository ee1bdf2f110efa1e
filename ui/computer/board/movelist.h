#pragma once

#include "match.h"
#include "notation.h"
#include "turnchange.h"

#include <QPlainTextEdit>
#include <vector>

class QLabel;

namespace mlyn {

// The turns of the game against the computer in the federations' notation, one line for each
// pair, blue's first, the last turn marked, and how the game ended after them; before them, a
// line on where the game began when that was not the empty board. Read-only; a screen reader
// reads it as text. Above the text, apart from it, a heading names the players.
class MoveList : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MoveList(QWidget* parent);

    // start: where the game began, empty for the empty board; end: the result and why, empty
    // while the game goes on. A turn with a note that holds shows its mark, and a line under it
    // names the better turn in `better`'s words, its %1; the turn after it starts a line.
    void showTurns(const PointNames& names, const QString& start,
                   const std::vector<TurnChange>& turns, const QString& end,
                   const std::vector<TurnNote>& notes = {}, const QString& better = {});
    // The text of the last turn as marked, empty when none is.
    QString markedTurn() const;
    // The players, above the turns; a screen reader hears them as the list's description.
    void setHeading(const QString& players);
    QString heading() const { return m_players; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeHeading();

    QLabel* m_heading;
    QString m_players;
};

} // namespace mlyn
