#pragma once

#include <cstddef>
#include <string>

namespace mlyn {

// What is wrong with a text that should be a record, and where.
struct RecordError {
    enum Kind {
        Empty,            // no turn and no tag at all
        TooLarge,         // longer than MaxRecordBytes
        NotUtf8,          // bytes that are no well-formed UTF-8
        TagNotClosed,     // a tag line without its value, its closing quote or its bracket
        CommentNotClosed, // a "{" without its "}"
        NotATurn,         // a word that is no turn, no number and no result
        NotAPoint,        // a turn or a Position tag naming a point the board does not have
        IllegalTurn,      // a turn the rules do not allow where it stands, or not red's after "..."
        CutOff,       // the last turn, before the result if any, closes a mill and takes nothing
        AfterTheEnd,  // a turn after a result, or after the game was won or drawn
        TagName,      // a tag whose name is not letters, digits and "_"
        TagsTooLarge, // tags whose names and values take more than MaxTagBytes
        // What is wrong with a Position tag, at its line:
        PositionForm,  // not four fields of points, points, two numbers and a side, "/" between
        SharedPoint,   // two stones on one point
        TooManyStones, // a side with more than nine on the board and in hand; word "blue" or "red"
        InHand,        // stones in hand that no side to act fits, or another side than they give
        TooFewStones,  // a side with fewer than three, whose game is over; word "blue" or "red"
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

} // namespace mlyn
