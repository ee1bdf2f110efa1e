#pragma once

#include "board.h"
#include "match.h"
#include "notation.h"
#include "turnchange.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mlyn {

struct GameRecord; // gamerecord.h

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

} // namespace mlyn
