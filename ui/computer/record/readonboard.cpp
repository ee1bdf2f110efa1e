/*
 * Turns bytes into a match state in two steps, parsing the record and then settling its Redo tag;
 * a failure in either returns a message instead.
 */
#include "readonboard.h"

#include "gamerecord.h"
#include "texts.h"

namespace mlyn {

std::variant<Match::State, QString> readOnBoard(const QByteArray& bytes, const Board& board,
                                                bool redo, const QString& language)
{
    auto read = readRecord(std::string_view(bytes.constData(), std::size_t(bytes.size())), board);
    if (const RecordError* error = std::get_if<RecordError>(&read))
        return recordErrorText(*error, language);
    Match::State& state = std::get<Match::State>(read);
    if (!redo)
        state.tags.erase(std::string(RedoTag));
    else if (const std::optional<std::string> word = takeRedoTag(state, board))
        return QStringLiteral("\"%1\" in its Redo tag is not a turn that can be played again")
            .arg(QString::fromStdString(*word));
    // state is a reference into read, so without the move the whole match would be copied.
    return std::move(state);
}

} // namespace mlyn
