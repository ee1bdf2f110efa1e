#pragma once

#include "notation.h"

#include <string>

namespace mlyn {

struct GameRecord; // gamerecord.h

// The text of a record: its tags, its position's among them, a blank line, its turns in lines of
// at most 80 characters, each noted one with its mark and the better turn in a comment after it
// ("d5-d6?? {better d4-d5xg7}"), and the Result tag's value at the end when it has one. When the
// tags take more than MaxTagBytes, the largest are left out until the rest fit, so that the text
// always reads back; the position is part of the game and never left out.
std::string writeRecord(const GameRecord& record, const PointNames& names);

} // namespace mlyn
