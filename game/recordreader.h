#pragma once

#include "board.h"
#include "match.h"
#include "recorderror.h"

#include <string_view>
#include <variant>

namespace mlyn {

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
