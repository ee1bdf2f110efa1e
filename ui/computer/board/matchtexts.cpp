/*
 * Builds the texts around a match from its state, outcome and status, each made afresh on every
 * call so that a change of language needs only another call.
 */
#include "matchtexts.h"

#include "texts.h"

namespace mlyn {

bool fromPosition(const Match& match)
{
    const std::vector<Match::Position>& starts = match.state().starts;
    // Only the first start is looked at, and a match without any counts as begun on the empty
    // board.
    return !starts.empty() && !emptyStart(starts.front());
}

QString beginningText(const Match& match, const QString& LANG)
{
    return fromPosition(match) ? computerText(ComputerText::FromPosition, LANG) : QString();
}

QString resultText(const Match& match, const QString& LANG)
{
    if (!match.over())
        return {};
    return QString::fromLatin1(match.outcome().result()) + QLatin1Char('\n') +
           endReasonText(match.outcome(), LANG);
}

QString drawText(const Match& match, const QString& LANG)
{
    return match.outcome().drawn() ? computerText(ComputerText::Draw, LANG) : QString();
}

QString endStatusText(const Match& match, const QString& LANG)
{
    // A draw has its own text; any other end uses the match's own status message.
    return match.outcome().drawn() ? drawText(match, LANG) : messageText(match.status(), LANG);
}

QString headingText(const GameRecord& record)
{
    return QString::fromStdString(record.tag("Blue")) + QStringLiteral(" – ") +
           QString::fromStdString(record.tag("Red"));
}

} // namespace mlyn
