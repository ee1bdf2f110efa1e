#pragma once

#include "board.h"
#include "mistakes.h"
#include "players.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// Neighbouring seeds give unrelated streams.
std::uint64_t mixSeeds(std::uint64_t a, std::uint64_t b);

// Drawn: as the window's match decides it (a position's third repetition while moving, or a
// hundred turns without a mill); unfinished: still going at the turn limit.
enum class Outcome { FirstWins, SecondWins, Drawn, Unfinished };

struct GameResult {
    Outcome outcome = Outcome::Unfinished;
    int turns = 0;
    bool stuck = false; // the side to act had no complete turn, and no winner was announced
    std::string fault;  // a player that broke the harness's rules loses the game
    std::vector<PlayedTurn> played;
};

// How one game of a pairing is played.
struct GameSetup {
    bool firstIsBlue = true;
    std::uint64_t seed = 0; // the game's, from which each turn's is drawn
    int randomOpenings = 0; // turns drawn at random at the start, whoever's turn it is
    int maxTurns = 300;     // unfinished when still going after these
};

// Plays one game between two players on a game no one watches, clicking their turns as the
// window would, and judges it: who won, a draw, or a player's clicks that were not one complete
// turn, which lose it the game. Each turn is asked for with the game's past that can still come
// back, so that an engine sees the repetitions that the draw rule counts.
GameResult playGame(const mlyn::Board& board, Player& first, Player& second,
                    const GameSetup& setup);

} // namespace bench
