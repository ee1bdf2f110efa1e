/*
 * Puts a new session together whole, each value falling back from argument to tags to the session
 * in play.
 */
#include "session.h"

#include "computertags.h"
#include "gamestatistics.h"

namespace mlyn {

Session sessionOf(Tags& tags, bool over, std::optional<int> colour, std::optional<Level> level,
                  const Session& inPlay)
{
    // erase returns the number removed, so one call reads the tag and drops it.
    const bool counted = tags.erase(std::string(CountedTag)) > 0;
    return {.computer = colour.value_or(computerColourOf(tags).value_or(inPlay.computer)),
            .level = level.value_or(levelOf(tags).value_or(inPlay.level)),
            .counted = counted || over};
}

} // namespace mlyn
