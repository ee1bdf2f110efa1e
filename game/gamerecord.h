#pragma once

#include "board.h"
#include "match.h"
#include "notation.h"

#include <optional>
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
    Tags tags;
    std::vector<TurnChange> turns; // blue's first

    // The value of a tag, empty when the record has none.
    std::string tag(std::string_view name) const;
    void setTag(std::string_view name, std::string_view value);
};

// What is wrong with a text that should be a record, and where.
struct RecordError {
    enum Kind {
        Empty,            // no turn and no tag at all
        TooLarge,         // longer than MaxRecordBytes
        NotUtf8,          // bytes that are no well-formed UTF-8
        TagNotClosed,     // a tag line without its value, its closing quote or its bracket
        CommentNotClosed, // a "{" without its "}"
        NotATurn,         // a word that is no turn, no number and no result
        NotAPoint,        // a turn naming a point the board does not have
        IllegalTurn,      // a turn the rules do not allow where it stands, or not red's after "..."
        CutOff,       // the last turn, before the result if any, closes a mill and takes nothing
        AfterTheEnd,  // a turn after a result, or after the game was won or drawn
        TagName,      // a tag whose name is not letters, digits and "_"
        TagsTooLarge, // tags whose names and values take more than MaxTagBytes
    };
    Kind kind;
    int line = 0;     // from 1, a line ending at LF, CR LF or CR; 0 for the whole text
    std::string word; // the offending word, when there is one
};

inline constexpr std::size_t MaxRecordBytes = 1024 * 1024;
// The tags' names and values together, which bounds what a read keeps and a record writes anew:
// the few tags a program adds and the turns, which the draw rules bound, keep the text far below
// MaxRecordBytes.
inline constexpr std::size_t MaxTagBytes = 64 * 1024;

// The text of a record: its tags, a blank line, its turns in lines of at most 80 characters,
// and the Result tag's value at the end when it has one. When the tags take more than
// MaxTagBytes, the largest are left out until the rest fit, so that the text always reads back.
std::string writeRecord(const GameRecord& record, const PointNames& names);

// A kept game's turns taken back, which redo plays again: the words of its Redo tag.
inline constexpr std::string_view RedoTag = "Redo";

// The text of a game kept to be taken up again: the record, with the turns taken back in its Redo
// tag when there are any.
std::string writeKeptRecord(GameRecord record, const std::vector<TurnChange>& undone,
                            const PointNames& names);

// Puts the turns of the state's Redo tag back as turns taken back: played on from its end by the
// match's own door, then taken back, so that redo plays them again; the tag goes. Returns the
// first word that is no such turn, the state then as it was.
std::optional<std::string> takeRedoTag(Match::State& state, const Board& board);

// Reads a record and plays its turns on `board`'s points from the start, no stone on them, through
// a match's own door, so that the match handed back is the game exactly as the rules made it: its
// turns, its tags (a name given twice keeps its last value) and its outcome. Turn numbers, the
// result at the end, "{...}" comments and any spacing between turns are optional; "..." after a
// number or alone says that red's turn follows.
std::variant<Match::State, RecordError> readRecord(std::string_view text, const Board& board);

} // namespace mlyn
