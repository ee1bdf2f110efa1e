// Any bytes as a game record on the shipped board. A text that reads is a game the rules allow,
// and the record written from it reads back to the same tags and turns; a text that does not
// read says what is wrong and where, within the text.

#include "board.h"
#include "gamerecord.h"
#include "recorder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

using namespace mlyn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Board board = loadBoard(MLYN_BOARD_FILE);
    static const PointNames names(board);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto read = readRecord(text, board);
    if (const auto* error = std::get_if<RecordError>(&read)) {
        const long lines = std::count(text.begin(), text.end(), '\n') + 1;
        if (error->line < 0 || error->line > lines)
            fuzzing::fail("an error on a line the text does not have");
        return 0;
    }
    const GameRecord& record = std::get<GameRecord>(read);
    const auto again = readRecord(writeRecord(record, names), board);
    const auto* back = std::get_if<GameRecord>(&again);
    if (back == nullptr)
        fuzzing::fail("a record written does not read back");
    if (back->tags != record.tags)
        fuzzing::fail("tags changed on the way back");
    if (back->turns.size() != record.turns.size())
        fuzzing::fail("turns lost on the way back");
    for (std::size_t i = 0; i < record.turns.size(); ++i) {
        if (names.turn(back->turns[i]) != names.turn(record.turns[i]))
            fuzzing::fail("a turn changed on the way back");
    }
    return 0;
}
