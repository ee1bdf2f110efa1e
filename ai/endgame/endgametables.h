#pragma once

#include "topology.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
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

    // Solves, or reads from the folder, every class not solved yet, of at most `mostStones` stones
    // on the board. Returns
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
