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
    Tags tags;                     // the Position tag aside, which `position` alone writes
    std::vector<TurnChange> turns; // from the side to act at the start
    // Where the game began, as its Position tag says it; none for the empty board.
    std::optional<Match::Position> position = std::nullopt;
    // Marks on its turns; one whose turn is not the record's at its index is not written.
    std::vector<TurnNote> notes = {};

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

// A game that begins from a position rather than from the empty board says where in this tag:
// blue's points, red's points, the stones each side has in hand (blue's first) and the side to
// act, "/" between the four: [Position "a7 d7 g7 / a1 d1 g1 / 0 0 / blue"]. "-", or nothing,
// stands for a side without a stone on the board. A position is always between two turns: no
// take is owed there.
inline constexpr std::string_view PositionTag = "Position";

// The Position tag's value of a position, its points in the order of their numbers.
std::string positionText(const Match::Position& position, const PointNames& names);
// The position a Position tag's value names, nothing selected and no take owed; or what is
// wrong with it, at line 0. A position the rules cannot reach is refused: more than nine stones
// a side, two on one point, stones in hand that do not fit the side to act (blue places first,
// then the sides alternate), or a side with fewer than three stones, whose game is over. A side
// that cannot move is no fault: the rules end that game at once, as after any turn.
std::variant<Match::Position, RecordError> readPosition(std::string_view text,
                                                        const PointNames& names);
// Whether the position is the start of a game on the empty board.
bool emptyStart(const Match::Position& position);
// A match's record as its state holds it: its tags, its turns, and the position it began from
// unless that is the empty board.
GameRecord recordOf(const Match::State& state);
// The tags' names and values together, which bounds what a read keeps and a record writes anew:
// the few tags a program adds and the turns, which the draw rules bound, keep the text far below
// MaxRecordBytes.
inline constexpr std::size_t MaxTagBytes = 64 * 1024;

// The text of a record: its tags, its position's among them, a blank line, its turns in lines of
// at most 80 characters, each noted one with its mark and the better turn in a comment after it
// ("d5-d6?? {better d4-d5xg7}"), and the Result tag's value at the end when it has one. When the
// tags take more than MaxTagBytes, the largest are left out until the rest fit, so that the text
// always reads back; the position is part of the game and never left out.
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

// Reads a record and plays its turns on `board`'s points from the start, no stone on them, or from
// the position its Position tag names, through a match's own door, so that the match handed back
// is the game exactly as the rules made it: its turns, its tags (a name given twice keeps its last
// value; the Position tag goes into the match's first start) and its outcome. Turn numbers, the
// result at the end, "{...}" comments and any spacing between turns are optional; "..." after a
// number or alone says that red's turn follows. A turn marked "?" or "??" gets a note, its better
// turn from a "{better TURN}" comment after it when that turn is legal where the marked one was
// made; every other comment is free text and skipped.
std::variant<Match::State, RecordError> readRecord(std::string_view text, const Board& board);

} // namespace mlyn
