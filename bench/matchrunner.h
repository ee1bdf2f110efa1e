#pragma once

#include "board.h"
#include "players.h"
#include "referee.h"
#include "tournamentoptions.h"

#include <array>
#include <string>
#include <vector>

namespace bench {

// The games of two kinds of player, and what came of them.
struct Pairing {
    PlayerKind first, second;
    int randomOpenings = 0;
    std::vector<GameResult> results; // game i has the first playing blue when i is even
    double seconds = 0;              // of wall clock, for all its games

    std::string name() const; // "hard vs random"
};

// The pairings the options name, in their order, with no games played yet.
std::vector<Pairing> pairingsOf(const TournamentOptions& options);

// A pairing's results summed up for its first-named side.
struct Tally {
    int games = 0, wins = 0, losses = 0, drawn = 0, unfinished = 0, stuck = 0;
    long finishedTurns = 0; // of the games won or lost
    std::vector<std::string> faults;

    // A win counts one, a draw or an unfinished game a half, over the games played.
    double score() const;
};

Tally tally(const Pairing& pairing);

struct RunFigures {
    std::array<MoveTimes, LevelCount> times{}; // of every engine player, by level
    double coresBusy = 0;                      // CPU time over wall clock while the games ran
};

// Plays every pairing's games, one pairing after the other, each on the options' threads with
// players of their own; tells on the standard error when each pairing is done.
RunFigures playPairings(std::vector<Pairing>& pairings, const TournamentOptions& options,
                        const mlyn::Board& board);

} // namespace bench
