/*
 * Looks up and sets a record's tags, and copies a match's state into a record.
 */
#include "gamerecord.h"

namespace mlyn {

std::string GameRecord::tag(std::string_view name) const
{
    const auto found = tags.find(name);
    // A missing tag and one with an empty value look the same to the caller.
    return found == tags.end() ? std::string() : found->second;
}

void GameRecord::setTag(std::string_view name, std::string_view value)
{
    tags.insert_or_assign(std::string(name), std::string(value));
}

GameRecord recordOf(const Match::State& state)
{
    GameRecord record{state.tags, state.turns};
    record.notes = state.notes;
    if (!state.starts.empty() && !emptyStart(state.starts.front()))
        record.position = state.starts.front();
    return record;
}

} // namespace mlyn
