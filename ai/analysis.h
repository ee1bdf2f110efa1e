#pragma once

#include "match.h"
#include "turnchange.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace mlyn {

class EndgameTables;

// What one turn of the side to act is worth to that side.
struct AnalysedTurn {
    enum Kind { Win, Draw, Search, Loss };

    TurnChange turn;
    Kind kind = Search;
    // For a win or a loss: the turns of both sides to the end of the game, this one included.
    int turns = 0;
    // For a search: the hard level's score, in hundredths of a stone for the side to act (above
    // MateBound a win it found, below -MateBound a loss), and the plies it looked ahead, this
    // turn's included. A draw scores 0.
    int score = 0;
    int depth = 0;

    friend bool operator==(const AnalysedTurn&, const AnalysedTurn&) = default;
};

struct AnalysisLimits {
    // For the searches of all the turns together, the solving of the endgames not counted.
    std::chrono::milliseconds time{1000};
    // The deepest search in plies, 0 for as deep as the time allows; a depth with time to spare
    // makes the answer the same on every machine.
    int depth = 0;
    // Set from another thread to end the analysis soon, with the turns as the last complete
    // depth left them.
    const std::atomic<bool>* stop = nullptr;
    // Called on the analysing thread with every turn, best first, once the game's own ends and
    // the tables have judged them (the searched ones at depth 0), then after every depth the
    // search completed for all of them: for showing the values as they deepen.
    std::function<void(const std::vector<AnalysedTurn>&)> onDepth = {};
};

// The solved endgames for a board, the classes of at most `mostStones` stones on the board: read
// from the cache folder where an earlier run kept them, else solved on every core, up to the
// classes the game solves (builtEndgameStones), which takes up to a minute, and kept there. When `stop` is set meanwhile the classes solved so far are handed back.
std::unique_ptr<EndgameTables> loadEndgames(const Board& board, int mostStones = 8,
                                            const std::atomic<bool>* stop = nullptr);

// The classes of the solved endgames that analyse reads for the match's position: those of at
// most this many stones on the board, the board's own count, when a turn leads near them; 0 when
// none does or the match is over.
int endgameStonesWanted(const Match& match);

// Every turn of the side to act at the end of the match, best first: wins by the fewest turns,
// then draws and searched turns by their score, then losses by the most turns. A turn that ends
// the game by the rules wins or loses in 1, or draws; a turn into a position the solved endgames
// know takes their value (loaded when a turn comes near them); every other is searched as the hard
// level searches, by one thread, all of them in about limits.time. Empty when the match is over.
// The match's game is left as it was.
std::vector<AnalysedTurn> analyse(const Match& match, const AnalysisLimits& limits = {});
// The same with the solved endgames of a caller that has them already, or none when null.
std::vector<AnalysedTurn> analyse(const Match& match, const AnalysisLimits& limits,
                                  const EndgameTables* endgames);

} // namespace mlyn
