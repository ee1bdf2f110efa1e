/*
 * Carries turns taken back through a record's text: writing joins them as words in one tag, and
 * reading replays the words on a private game, then takes them back so that they land in the
 * undone list.
 */
#include "keptrecord.h"

#include "gamerecord.h"
#include "nullview.h"

#include <sstream>

namespace mlyn {

std::string writeKeptRecord(GameRecord record, const std::vector<TurnChange>& undone,
                            const PointNames& names)
{
    std::string words;
    for (const TurnChange& turn : undone) {
        if (!words.empty())
            words += ' ';
        words += names.turn(turn);
    }
    if (!words.empty())
        record.setTag(RedoTag, words);
    return writeRecord(record, names);
}

std::optional<std::string> takeRedoTag(Match::State& state, const Board& board)
{
    const auto tag = state.tags.find(RedoTag);
    if (tag == state.tags.end())
        return std::nullopt;
    NullView nowhere;
    Game game(nowhere);
    game.start(board);
    Match match(game);
    match.install(state);
    const PointNames names(board);
    std::istringstream words(tag->second);
    std::size_t count = 0;
    for (std::string word; words >> word; ++count) {
        std::optional<TurnChange> turn = names.readTurn(word);
        // play() refuses a turn whose player is not the one to act.
        if (turn)
            turn->player = game.toAct();
        // The caller's state is assigned only after the last word, so returning here leaves it
        // unchanged.
        if (!turn || match.play(*turn) != Match::Played::Made)
            return word;
    }
    match.takeBackTurns(count);
    match.tags().erase(tag->first);
    state = match.takeState();
    return std::nullopt;
}

} // namespace mlyn
