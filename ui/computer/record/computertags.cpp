/*
 * Writes and reads the tags that tell which colour the computer plays and at what level.
 * computerRecord fills them in, and computerColourOf and levelOf read them back. seatPlayers
 * relies on the same tags, or failing them on names that begin with ProgramName, to decide whether
 * the two players change places.
 */
#include "computertags.h"

namespace mlyn {

namespace {

std::string_view tagOf(const Tags& tags, std::string_view name)
{
    const auto found = tags.find(name);
    return found == tags.end() ? std::string_view() : std::string_view(found->second);
}

// How the computer names itself in a record, followed by its level.
constexpr std::string_view ProgramName = "Mlyn ";

// What follows the prefix must be a level's name in full, so a person whose name merely begins
// with "Mlyn " is not taken for the computer.
bool computerAtSomeLevel(std::string_view player)
{
    return player.starts_with(ProgramName) &&
           levelFromName(player.substr(ProgramName.size())).has_value();
}

// The colour a record had the computer play; none where it cannot tell.
std::optional<int> recordedComputer(const Tags& tags)
{
    if (const std::optional<int> colour = computerColourOf(tags))
        return colour;
    const bool blue = computerAtSomeLevel(tagOf(tags, "Blue"));
    const bool red = computerAtSomeLevel(tagOf(tags, "Red"));
    // Both names or neither look like the computer's, so they settle nothing.
    if (blue == red)
        return std::nullopt;
    return blue ? Blue : Red;
}

} // namespace

GameRecord computerRecord(const Match& match, int computerColour, Level level,
                          const std::string& person)
{
    GameRecord record = recordOf(match.state());
    for (const int colour : {Blue, Red}) {
        const std::string_view name = colour == Blue ? "Blue" : "Red";
        const std::string given = record.tag(name);
        // A game taken up at another level than it was kept with is played on by this one.
        if (colour == computerColour && (given.empty() || computerAtSomeLevel(given)))
            record.setTag(name, std::string(ProgramName) + levelName(level));
        else if (given.empty())
            record.setTag(name, person);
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

void seatPlayers(Tags& tags, int computerColour)
{
    const std::optional<int> recorded = recordedComputer(tags);
    if (!recorded || *recorded == computerColour)
        return;
    // Both entries come out before either goes back: insert leaves an existing key alone, so
    // renaming Blue to Red while Red was still there would lose a name. A record with only a Blue
    // name ends with only a Red one.
    auto blue = tags.extract(std::string("Blue"));
    auto red = tags.extract(std::string("Red"));
    if (!blue.empty()) {
        blue.key() = "Red";
        tags.insert(std::move(blue));
    }
    if (!red.empty()) {
        red.key() = "Blue";
        tags.insert(std::move(red));
    }
}

} // namespace mlyn
