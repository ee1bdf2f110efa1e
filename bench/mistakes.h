#pragma once

#include "board.h"
#include "settings.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// One turn of a finished game, as the tournament keeps it.
struct PlayedTurn {
    std::vector<int> clicks;
    int depth = -1; // the depth the engine that chose it completed; -1 for a player without one
    int score = 0;  // that engine's score, for the side that played
};

// What a much longer search thinks of one turn of the side under study, for that side.
struct JudgedTurn {
    int before = 0;               // the value of the position it played from
    int after = 0;                // the value of the position its turn left
    bool playedPreferred = false; // it played the turn the longer search prefers
};

// A loss of more than this many hundredths of a stone marks a turn as a mistake: a stone given
// away costs less than a whole stone while placing, where the mill that takes it is spent.
inline constexpr int ClearlyWorse = 75;

// The index of the first turn that is a mistake: not the one the longer search prefers, and
// worth clearly less after it than before. A win slower than another, or a loss that was already
// certain, is none. -1 when no turn is.
int firstMistake(const std::vector<JudgedTurn>& turns, int margin = ClearlyWorse);

struct JudgeLimits {
    std::chrono::milliseconds time{10000};
    int depth = 0; // a fixed depth instead of the time when above 0
    mlyn::EngineSettings settings;
};

// The longer search's verdict on the turns of one side in a game.
struct Judgement {
    int judged = 0; // how many of the side's turns were judged
    // The game's index of the first mistake; when there is none, of the turn that lost the most
    // value; -1 when no turn was judged.
    int turn = -1;
    bool mistake = false;
    JudgedTurn value;           // of that turn
    std::vector<int> preferred; // the turn the longer search prefers there
    std::string position;       // the points before it, as a row, and whose turn it was
    // Each judged turn's index in the game and the value before it, to show a slide made of
    // losses each too small to count.
    std::vector<std::pair<int, int>> trail;
};

// Replays a game and judges with the longer search the turns `side` chose from the game's turn
// `firstJudged` on (the turns before were drawn at random), up to the first mistake.
Judgement judgeGame(const mlyn::Board& board, const std::vector<PlayedTurn>& game, int side,
                    int firstJudged, const JudgeLimits& limits);

void printJudgement(const Judgement& judgement, const std::vector<PlayedTurn>& game,
                    const std::string& title);

} // namespace bench
