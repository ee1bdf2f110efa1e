#pragma once

#include "engine.h"
#include "gamerecord.h"

#include <optional>
#include <string>

namespace mlyn {

// The record of a match against the computer, as Save writes it: its tags and the position it
// began from, with the players where it names none (the computer as "Mlyn <level>", the person as
// `person`), the Level and Computer tags, and the Result. The computer's name follows the level it
// plays at now.
GameRecord computerRecord(const Match& match, int computerColour, Level level,
                          const std::string& person);
// The colour and level a record's Computer and Level tags name; none where they name none.
std::optional<int> computerColourOf(const Tags& tags);
std::optional<Level> levelOf(const Tags& tags);
// The players of a record played on with the computer at `computerColour`: where the record had
// it play the other colour (its Computer tag says so, or else its name), the Blue and Red tags
// change places, each player keeping the name the record gave.
void seatPlayers(Tags& tags, int computerColour);

} // namespace mlyn
