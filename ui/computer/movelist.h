#pragma once

#include "notation.h"
#include "turnchange.h"

#include <QPlainTextEdit>
#include <vector>

namespace mlyn {

// The turns of the game against the computer in the federations' notation, one line for each
// pair, blue's first, the last turn marked, and how the game ended after them. Read-only; a
// screen reader reads it as text.
class MoveList : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MoveList(QWidget* parent);

    // end: the result and why, empty while the game goes on.
    void showTurns(const PointNames& names, const std::vector<TurnChange>& turns,
                   const QString& end);
    // The text of the last turn as marked, empty when none is.
    QString markedTurn() const;
};

} // namespace mlyn
