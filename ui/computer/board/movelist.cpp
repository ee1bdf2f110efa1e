#include "movelist.h"

#include <QFontDatabase>
#include <QLabel>
#include <QTextBlock>

namespace mlyn {

MoveList::MoveList(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Columns of turns line up in a fixed pitch.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The heading lies in a margin above the text, so that the text is the turns alone and
    // its marks and lines stay where they are.
    m_heading = new QLabel(this);
    m_heading->setTextFormat(Qt::PlainText);
    QFont bold = font();
    bold.setBold(true);
    m_heading->setFont(bold);
    m_heading->setContentsMargins(4, 2, 4, 2);
    setViewportMargins(0, m_heading->sizeHint().height(), 0, 0);
    placeHeading();
}

void MoveList::setHeading(const QString& players)
{
    m_players = players;
    setAccessibleDescription(players);
    m_heading->setToolTip(players);
    placeHeading();
}

void MoveList::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    placeHeading();
}

void MoveList::placeHeading()
{
    const QRect inside = contentsRect();
    const int height = viewport()->geometry().top() - inside.top();
    m_heading->setGeometry(inside.left(), inside.top(), inside.width(), height);
    // Long names are cut in the middle, so that both players' ends show.
    const QMargins margins = m_heading->contentsMargins();
    m_heading->setText(m_heading->fontMetrics().elidedText(
        m_players, Qt::ElideMiddle, inside.width() - margins.left() - margins.right()));
}

void MoveList::showTurns(const PointNames& names, const QString& start,
                         const std::vector<TurnChange>& turns, const QString& end,
                         const std::vector<TurnNote>& notes, const QString& better)
{
    QString text = start;
    int markedAt = -1;
    int markedLength = 0;
    // A game set up with red to act opens on red's turn, as in "1... d2".
    const std::size_t shift = !turns.empty() && turns.front().player != Blue ? 1 : 0;
    bool lineOpen = false; // a blue turn began the line, and no better turn's line broke it
    for (std::size_t i = 0; i < turns.size(); ++i) {
        const std::size_t at = i + shift;
        if (at % 2 == 0 || !lineOpen) {
            if (!text.isEmpty())
                text += QLatin1Char('\n');
            text += QStringLiteral("%1.").arg(at / 2 + 1, 3);
            if (at % 2 == 1)
                text += QStringLiteral(" ...");
        }
        lineOpen = true;
        text += QLatin1Char(' ');
        const TurnNote* note = noteOn(notes, turns, i);
        QString turn = QString::fromStdString(names.turn(turns[i]));
        if (note)
            turn += QString::fromLatin1(markText(note->mark));
        if (i + 1 == turns.size()) {
            markedAt = int(text.size());
            markedLength = int(turn.size());
        }
        text += turn;
        if (note && note->better.player != Empty) {
            // Under the turn, where the next turn would stand.
            text += QStringLiteral("\n     ") +
                    better.arg(QString::fromStdString(names.turn(note->better)));
            lineOpen = false;
        }
    }
    if (!end.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + end;
    setPlainText(text);

    QList<QTextEdit::ExtraSelection> marks;
    if (markedAt >= 0) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(document());
        mark.cursor.setPosition(markedAt);
        mark.cursor.setPosition(markedAt + markedLength, QTextCursor::KeepAnchor);
        mark.format.setBackground(palette().highlight());
        mark.format.setForeground(palette().highlightedText());
        marks << mark;
        // The newest turns stay in sight.
        QTextCursor at(document());
        at.setPosition(markedAt);
        setTextCursor(at);
    }
    setExtraSelections(marks);
    if (!end.isEmpty())
        moveCursor(QTextCursor::End);
    ensureCursorVisible();
}

QString MoveList::markedTurn() const
{
    const QList<QTextEdit::ExtraSelection> marks = extraSelections();
    return marks.isEmpty() ? QString() : marks.first().cursor.selectedText();
}

} // namespace mlyn
