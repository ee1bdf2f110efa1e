#pragma once

#include "game.h"
#include "notation.h"
#include "pointcursor.h"

#include <QObject>

class QWidget;

namespace mlyn {

// Plays the board from the keyboard while it has the focus: the arrow keys, Home and End move a
// point cursor, a point's name typed moves it there, and Return, Enter or Space clicks the point
// under it. The cursor starts on the first point, stays where it was left from turn to turn, and
// shows once a key has moved it, whenever the board has the focus.
class BoardKeys : public QObject {
    Q_OBJECT
public:
    // board and game must outlive this.
    BoardKeys(QWidget& board, const Game& game);

    int point() const { return m_point; }
    bool shown() const;
    // For a board loaded anew.
    void setNames(const PointNames& names) { m_typed = TypedName(names); }

signals:
    // The cursor moved, or showed, or hid.
    void moved();
    // Return, Enter or Space: a click at the centre of the point.
    void pressed(int point);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPressed(int key, Qt::KeyboardModifiers modifiers, const QString& text);
    void moveTo(int point);

    QWidget& m_board;
    const Game& m_game;
    TypedName m_typed;
    int m_point = 1;
    bool m_used = false; // a key has moved the cursor
};

} // namespace mlyn
