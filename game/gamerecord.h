#pragma once

#include "board.h"
#include "notation.h"
#include "turnhistory.h"

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace mlyn {

// A game as a text file keeps it: tag lines in the manner of chess's portable notation
// ([Blue "..."], [Result "1-0"] ...), a blank line, then the turns in the federations' notation,
// a number before each pair: "1. d2 d6 2. b4xd6 ... 1-0".
struct GameRecord {
    std::vector<std::pair<std::string, std::string>> tags; // in the order of the file
    std::vector<TurnChange> turns;                         // blue's first

    // The value of a tag, empty when the record has none.
    std::string tag(std::string_view name) const;
    void setTag(std::string_view name, std::string_view value);
};

// What is wrong with a text that should be a record, and where.
struct RecordError {
    enum Kind {
        Empty,            // no turn and no tag at all
        TooLarge,         // longer than MaxRecordBytes
        NotUtf8,          // bytes that are no UTF-8
        TagNotClosed,     // a tag line without its closing quote or bracket
        CommentNotClosed, // a "{" without its "}"
        NotATurn,         // a word that is no turn, no number and no result
        NotAPoint,        // a turn naming a point the board does not have
        IllegalTurn,      // a turn the rules do not allow where it stands
        CutOff,           // the last turn closes a mill and takes nothing
        AfterTheEnd,      // a turn after a result, or after the game was won
    };
    Kind kind;
    int line = 0;     // from 1; 0 for the whole text
    std::string word; // the offending word, when there is one
};

inline constexpr std::size_t MaxRecordBytes = 1024 * 1024;

// The text of a record: its tags, a blank line, its turns in lines of at most 80 characters,
// and the Result tag's value at the end when it has one.
std::string writeRecord(const GameRecord& record, const PointNames& names);

// Reads a record and plays its turns on `board` by the game's own rules, from the start. Turn
// numbers, the result at the end, "{...}" comments and any spacing between turns are optional.
std::variant<GameRecord, RecordError> readRecord(std::string_view text, const Board& board);

} // namespace mlyn
