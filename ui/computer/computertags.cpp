/*
 * Writes what a game against the computer needs into its record's tags and reads the colour and
 * level back. The words written for Computer must stay those that computerColourOf compares with,
 * or a saved game loses its colour.
 */
#include "computertags.h"

namespace mlyn {

namespace {

std::string_view tagOf(const Tags& tags, std::string_view name)
{
    const auto found = tags.find(name);
    // The view points into the map's own string, so it holds only while the tags do.
    return found == tags.end() ? std::string_view() : std::string_view(found->second);
}

} // namespace

GameRecord computerRecord(const Match& match, int computerColour, Level level,
                          const std::string& person)
{
    GameRecord record = recordOf(match.state());
    for (const int colour : {Blue, Red}) {
        const std::string_view name = colour == Blue ? "Blue" : "Red";
        // A name already in the record is kept. Otherwise a blue computer at level "hard" becomes
        // "Mlyn hard", and red gets the person's name.
        if (record.tag(name).empty())
            record.setTag(name, colour == computerColour ? "Mlyn " + std::string(levelName(level))
                                                         : person);
    }
    record.setTag("Level", levelName(level));
    record.setTag("Computer", computerColour == Blue ? "blue" : "red");
    record.setTag("Result", match.outcome().result());
    return record;
}

std::optional<int> computerColourOf(const Tags& tags)
{
    const std::string_view colour = tagOf(tags, "Computer");
    if (colour == "blue")
        return Blue;
    if (colour == "red")
        return Red;
    return std::nullopt;
}

std::optional<Level> levelOf(const Tags& tags) { return levelFromName(tagOf(tags, "Level")); }

} // namespace mlyn
