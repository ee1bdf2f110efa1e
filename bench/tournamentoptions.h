#pragma once

#include "mistakes.h"
#include "players.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// Two kinds of player to match, the first the side whose figures the tables give.
struct PairingKinds {
    PlayerKind first, second;
};

struct TournamentOptions {
    int games = 100; // a pairing's; even, since each pair of games swaps the colours
    double timeScale = 0.1;
    int threads = 2;
    int searchThreads = 1; // of each hard player, as the window's hard searches with its cores
    std::uint64_t seed = 1;
    int maxTurns = 300;
    int randomOpenings = 2;
    std::vector<PairingKinds> pairings;
    std::string board; // the board file
    bool probes = true;
    // Judge every game the first-named engine does not win, with searches this long.
    bool whyLost = false;
    JudgeLimits judge{std::chrono::milliseconds(0), 0, {}};
};

// The options on the command line, the others as the defaults above, the pairings
// hard-random, hard-greedy, hard-normal, normal-easy and easy-greedy and the shipped board unless
// named. Prints the usage and exits on any option it cannot read.
TournamentOptions parseOptions(int argc, char* argv[]);

} // namespace bench
