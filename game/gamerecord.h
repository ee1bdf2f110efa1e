#pragma once

// A game as a text file keeps it: tag lines in the manner of chess's portable notation
// ([Blue "..."], [Result "1-0"] ...), a blank line, then the turns in the federations' notation,
// a number before each pair: "1. d2 d6 2. b4xd6 ... 1-0". This header is the record's whole
// interface; each part has a header of its own: the faults and bounds (recorderror.h), the
// Position tag (positiontag.h), the reader (recordreader.h), the writer (recordwriter.h) and the
// extras of a game kept to be taken up again (keptrecord.h).

#include "board.h"
#include "keptrecord.h"
#include "match.h"
#include "notation.h"
#include "positiontag.h"
#include "recorderror.h"
#include "recordreader.h"
#include "recordwriter.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mlyn {

// What a record's text is written from.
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

// A match's record as its state holds it: its tags, its turns, and the position it began from
// unless that is the empty board.
GameRecord recordOf(const Match::State& state);

} // namespace mlyn
