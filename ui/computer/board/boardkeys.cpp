/*
 * Filters the board widget's events and turns keys into cursor moves and presses. keyPressed says
 * whether it used a key, and an unused one goes on to the widget. Cursor moves go through moveTo,
 * whose signal tells listeners to read the point and shown() again.
 */
#include "boardkeys.h"

#include <QKeyEvent>
#include <QWidget>

namespace mlyn {

BoardKeys::BoardKeys(QWidget& board, const Game& game)
    : QObject(&board), m_board(board), m_game(game), m_typed(PointNames(game.A))
{
    // A plain widget takes no focus by itself, and without focus no key would arrive.
    m_board.setFocusPolicy(Qt::StrongFocus);
    m_board.installEventFilter(this);
}

bool BoardKeys::shown() const { return m_used && m_board.hasFocus(); }

bool BoardKeys::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (m_game.hasBoard() && keyPressed(key->key(), key->modifiers(), key->text()))
            return true;
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // Focus changes what shown() answers only once a key has moved the cursor. The event still
        // goes on to the widget.
        if (m_used)
            emit moved();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool BoardKeys::keyPressed(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // The window's shortcuts keep theirs; Shift only makes a capital.
    if (modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    switch (key) {
    case Qt::Key_Left:
        moveTo(pointInDirection(m_game.A, m_point, Direction::Left));
        return true;
    case Qt::Key_Right:
        moveTo(pointInDirection(m_game.A, m_point, Direction::Right));
        return true;
    case Qt::Key_Up:
        moveTo(pointInDirection(m_game.A, m_point, Direction::Up));
        return true;
    case Qt::Key_Down:
        moveTo(pointInDirection(m_game.A, m_point, Direction::Down));
        return true;
    case Qt::Key_Home:
        moveTo(1);
        return true;
    case Qt::Key_End:
        moveTo(PointCount);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A half-typed name is dropped, so the next letter begins a new one.
        m_typed.forget();
        emit pressed(m_point);
        return true;
    case Qt::Key_Escape:
        m_typed.forget();
        return true;
    default:
        break;
    }
    // The limit below 0x80 keeps the cast to char exact. A character that completes no name is
    // still used up, and the cursor stays where it is.
    if (text.size() == 1 && text[0].isLetterOrNumber() && text[0].unicode() < 0x80) {
        if (const std::optional<int> named = m_typed.type(char(text[0].unicode())))
            moveTo(*named);
        return true;
    }
    return false;
}

void BoardKeys::moveTo(int point)
{
    m_point = point;
    m_used = true;
    emit moved();
}

} // namespace mlyn
