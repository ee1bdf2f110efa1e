#pragma once

#include "topology.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace mlyn {

// The exact value of a moving-phase position with no removal pending, for the side to move,
// under best play by both: a win or a loss in `turns` turns (a move with its removal is one
// turn), or a draw. Unknown when the position lies outside the solved classes. A position that
// the end tests have decided already (a player blocked) is won or lost in 0 turns.
struct EndgameValue {
    enum Kind : std::int8_t { Unknown, Win, Loss, Draw };
    Kind kind = Unknown;
    int turns = 0;
};

// How far the solving has come, class by class: written by the threads that solve, read by any
// other, lock-free. The work of a class is counted in units the solver chooses (blocks of
// positions, say): `done` of `total`, where total grows as the solver learns of more work (another
// round) and stays 0 while it tells nothing.
class SolveProgress {
public:
    // The most stones a side of a class it counts.
    static constexpr int MostStones = 9;

    struct Class {
        bool started = false;
        bool finished = false; // solved, or found beyond reach
        std::uint64_t done = 0;
        std::uint64_t total = 0;
    };
    Class of(int blue, int red) const;

    // For the solver, from any of its threads: a class taken up (again, after a stop: done
    // and total start anew), its work as it is learnt and done, and its end.
    void begin(int blue, int red);
    void grow(int blue, int red, std::uint64_t units);
    void advance(int blue, int red, std::uint64_t units = 1);
    void end(int blue, int red);

private:
    struct Counters {
        std::atomic<int> state{0}; // 0 not started, 1 started, 2 finished
        std::atomic<std::uint64_t> done{0};
        std::atomic<std::uint64_t> total{0};
    };
    Counters* at(int blue, int red);
    const Counters* at(int blue, int red) const;
    std::array<std::array<Counters, MostStones + 1>, MostStones + 1> m_classes;
};

// The free bytes on the disk of `folder`, or of the nearest folder above it that exists; 0 when
// none can be asked.
std::uint64_t freeDiskSpace(const std::filesystem::path& folder);
using FreeSpace = std::function<std::uint64_t(const std::filesystem::path&)>;

// The most stones on the board of the classes the game solves when it first needs them: ten, or
// fewer where the environment's MLYN_ENDGAME_STONES names 6 to 9 (the tests keep to eight, whose
// classes take seconds, not a minute). Classes that `mlyn --build-tables` built past it are read
// all the same.
int builtEndgameStones();
// The threads a solving takes: every core the process may run on, at the priority of the thread
// that solves.
int solverThreads();

// Moving-phase endgames solved by retrograde analysis on one board's topology: every class with
// three stones a side at least and nine at most, up to as many stones on the board as asked
// (eight: three against three, four against three either way, four against four, five against
// three either way; ten adds five against four, six against three, five against five, six
// against four and seven against three, each either way).
class EndgameTables {
public:
    // Keeps each class solved in `folder`, and takes a class kept there instead of solving it,
    // when the file is whole and of this board and solver; an empty folder keeps nothing. A class
    // is solved on `threads` threads, the caller's among them, with the same values for any
    // number.
    explicit EndgameTables(const Topology& topology, std::filesystem::path folder = {},
                           int threads = 1);
    ~EndgameTables();
    EndgameTables(const EndgameTables&) = delete;
    EndgameTables& operator=(const EndgameTables&) = delete;

    // Reads from the folder every whole class it holds, however many its stones, the first time;
    // then solves every class not solved yet of at most `mostStones` stones on the board, unless
    // keeping them would leave the folder's disk with less than some megabytes (each class
    // counted at two bytes a position): then it solves nothing, and returns true. Returns
    // false, leaving the class in hand unsolved, when `stop` was set meanwhile; the classes solved
    // before it stay, and the next call goes on where this one stopped. On the standard board,
    // whose sixteen symmetries each table folds into one, three against three takes a tenth of a
    // second and all of them some seconds. One thread at a time may solve.
    bool solve(const std::atomic<bool>* stop = nullptr, int mostStones = 8);
    // The same for the class of these stones, and before it every class before it in the order
    // they are solved in (by the stones on the board, see classes()); false also for stones
    // outside the classes.
    bool solveClass(int blueStones, int redStones, const std::atomic<bool>* stop = nullptr);
    // The classes of `stones` stones on the board in the order they are solved in, as {blue, red}:
    // every class of the moving phase with three stones a side at least, up to nine.
    static std::vector<std::array<int, 2>> classes(int stones);
    // The codes that the class of these stones keeps (one a position of each set of symmetric
    // ones, both sides to move), solved or not, or 0 outside the classes; what solving it holds
    // in memory and its file on disk follow from it. Lists the class's blue sets the first time
    // (a tenth of a second for nine stones), so call it from the thread that solves.
    std::uint64_t entries(int blueStones, int redStones);
    bool solved(int blueStones, int redStones) const;

    // The classes the next solve(stop, mostStones) would solve, in order, after reading the
    // folder, with the entries each keeps: an upper bound, since a class with fewer blue than
    // red stones (mayMirror) that turns out the mirror of its swapped class is not solved at all.
    struct Missing {
        int blue = 0;
        int red = 0;
        std::uint64_t entries = 0;
        bool mayMirror = false;
    };
    std::vector<Missing> missing(int mostStones);
    const SolveProgress& progress() const;
    // For a builder that probes nothing while it solves: a class kept in its file is mapped
    // there in place of its codes in memory. Otherwise the codes of a class solved here stay in
    // memory with the tables, since a probe on another thread may be reading them.
    void releaseOnceKept();
    // The free space of the folder's disk as the room check asks it, in place of
    // freeDiskSpace.
    void measureFreeSpaceWith(FreeSpace freeSpace);

    // What a solved class holds: the positions it keeps (one of each set of symmetric ones) and
    // how they end for the side to move.
    struct Figures {
        std::uint64_t positions = 0;
        std::uint64_t wins = 0;
        std::uint64_t losses = 0;
        std::uint64_t draws = 0;
        int longestWin = 0;
        // Of the codes kept, in their order: tables that agree here agree on every position.
        std::uint64_t checksum = 0xcbf29ce484222325u;
    };
    Figures figures(int blueStones, int redStones) const;

    // sideToMove is Blue or Red (the owner codes of game.h). Allocates nothing; safe to call
    // from any thread, also while another thread solves.
    EndgameValue probe(PointSet blue, PointSet red, int sideToMove) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace mlyn
