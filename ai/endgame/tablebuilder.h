#pragma once

#include "endgametables.h"
#include "topology.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

namespace mlyn {

// `mlyn --build-tables STONES`: every class of at most STONES stones on the board built into the
// cache folder ahead of any game, with what it costs said first and the progress shown while it
// runs. Plain C++, so that the command needs no window system.

inline constexpr int LeastBuildStones = 6;
inline constexpr int MostBuildStones = 18;
inline constexpr int DefaultBuildStones = 10;

// What building the missing classes of a folder takes, as far as it can be known before.
struct BuildPlan {
    std::vector<EndgameTables::Missing> classes; // in the order they are built
    std::uint64_t positions = 0;                 // the entries of all of them
    std::uint64_t diskBytes = 0;                 // at most: two bytes a position
    std::uint64_t memoryBytes = 0;               // the most at any time
    double seconds = 0;                          // about, on `threads` threads
    double speedup = 1;                          // of the threads over one, as far as known
};
BuildPlan planBuild(EndgameTables& tables, int stones, int threads = 1);

// The bytes of memory the machine has for a new process: MemAvailable of /proc/meminfo, else
// the free pages; 0 when neither can be read.
std::uint64_t availableMemory();

struct BuildRequest {
    Topology topology;
    std::filesystem::path folder; // the game's cache folder
    int stones = DefaultBuildStones;
    const char* program = "mlyn"; // for the messages
    int threads = solverThreads();
    // A bar on a terminal, else a line a class.
    bool terminal = false;
    FreeSpace freeSpace = freeDiskSpace;
    std::function<std::uint64_t()> freeMemory = availableMemory;
    // Waits for a stop of the person's for at most the time given: returns the signal that asks
    // for it (SIGINT, SIGTERM), or 0 when none came.
    std::function<int(std::chrono::milliseconds)> waitForStop;
};

// Runs the command: the plan on `out`, the progress and every refusal on `err`. Returns the
// status to end with: 0 once every class is whole, UsageError (2) when the folder cannot be
// written or lacks the room or the machine the memory (before any work), 1 when a class could
// not be kept, 128 + the signal when stopped, with the classes whole so far kept for the next
// run.
int buildTables(const BuildRequest& request, std::FILE* out, std::FILE* err);

// For the program's own run: blocks SIGINT and SIGTERM in this thread and those it starts, so
// that waitForSignal alone receives them, between blocks of the build rather than in the middle.
void blockStopSignals();
int waitForSignal(std::chrono::milliseconds atMost);

} // namespace mlyn
