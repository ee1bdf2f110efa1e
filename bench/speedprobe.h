#pragma once

#include "board.h"
#include "engine.h"

#include <vector>

namespace bench {

// One hard search of a fixed position, on one thread.
struct Probe {
    const char* name;
    mlyn::SearchInfo info;
    double cpuSeconds; // of this thread, so that other load on the machine does not count
};

// Deep enough that the two positions together take about half a second or more, so that the
// engine's set-up and the clock's resolution count for little.
inline constexpr int SpeedDepth = 12;

struct SpeedProbes {
    std::vector<Probe> depth; // searches of a second: how deep they get
    std::vector<Probe> speed; // searches to SpeedDepth plies: how many nodes a second
    bool middleGameFits = true;
};

// Searches the empty board and a middle game of seven stones a side, the latter left out when the
// board cannot hold it. On the calling thread only, to run while nothing else of ours does.
SpeedProbes probeEngine(const mlyn::Board& board);

struct Speed {
    double perCpuSecond = 0;  // of the searching thread
    double perWallSecond = 0; // as the engine's own clock saw it
};

Speed nodesPerSecond(const std::vector<Probe>& probes);

} // namespace bench
