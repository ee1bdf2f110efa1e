// Any bytes as a game record on the shipped board. A text that reads is a game the rules allow,
// and the record written from it reads back to the same tags, position, turns and outcome, also
// once a program has added its own tags to it; a text that does not read says what is wrong and
// where, within the text.

#include "board.h"
#include "gamerecord.h"
#include "recorder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

using namespace mlyn;

namespace {

// The lines of the text as the reader counts them: LF, CR LF and a lone CR each end one.
int linesOf(const std::string& text)
{
    int lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i)
        lines +=
            text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
    return lines;
}

const Match::State& readBack(const GameRecord& record, const PointNames& names, const Board& board,
                             std::variant<Match::State, RecordError>& again)
{
    const std::string text = writeRecord(record, names);
    if (text.size() > MaxRecordBytes)
        fuzzing::fail("a record written is too large to read");
    again = readRecord(text, board);
    const auto* back = std::get_if<Match::State>(&again);
    if (back == nullptr)
        fuzzing::fail("a record written does not read back: " + text);
    return *back;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Board board = loadBoard(MLYN_BOARD_FILE);
    static const PointNames names(board);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto read = readRecord(text, board);
    if (const auto* error = std::get_if<RecordError>(&read)) {
        const bool wholeText = error->kind == RecordError::Empty ||
                               error->kind == RecordError::TooLarge ||
                               error->kind == RecordError::NotUtf8;
        if (error->line < 0 || error->line > linesOf(text) || (error->line == 0) != wholeText)
            fuzzing::fail("an error on a line the text does not have");
        return 0;
    }
    const Match::State& state = std::get<Match::State>(read);
    GameRecord record = recordOf(state);
    std::variant<Match::State, RecordError> again;
    const Match::State& back = readBack(record, names, board, again);
    if (back.tags != state.tags)
        fuzzing::fail("tags changed on the way back");
    if (back.starts.front() != state.starts.front())
        fuzzing::fail("the position changed on the way back");
    if (back.turns != state.turns)
        fuzzing::fail("turns changed on the way back");
    if (back.outcome != state.outcome)
        fuzzing::fail("the outcome changed on the way back");

    // What a program saving the game adds: its own tags, and the turns taken back, as many as
    // the game has.
    record.setTag("Result", state.outcome.result());
    record.setTag("Level", "Normal");
    record.setTag("Computer", "red");
    std::string redo;
    for (const TurnChange& turn : state.turns)
        redo += names.turn(turn) + ' ';
    record.setTag("Redo", redo);
    const Match::State& saved = readBack(record, names, board, again);
    if (saved.starts.front() != state.starts.front() || saved.turns != state.turns ||
        saved.outcome != state.outcome)
        fuzzing::fail("a game saved does not read back");
    return 0;
}
