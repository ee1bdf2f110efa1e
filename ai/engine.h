#pragma once

#include "game.h"
#include "settings.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace mlyn {

// Easy looks at its own turn and the reply only, whatever the time and depth limits say.
enum class Level { Easy, Normal, Hard };

std::optional<Level> levelFromName(std::string_view name); // "easy", "normal", "hard"
const char* levelName(Level level);                        // the name levelFromName reads

struct SearchLimits {
    Level level = Level::Normal;
    // The longest the search may take; the level's pace when made by limitsFor. The easy level
    // ignores it: its look at one turn and the reply ends in milliseconds, and a clock would make
    // its choice for a seed depend on the machine's speed.
    std::chrono::milliseconds time{300};
    // The deepest iteration in plies, 0 for as deep as time allows; not for the easy level.
    int depth = 0;
    // Set from another thread to end the search soon; it then answers with the best move so far.
    const std::atomic<bool>* stop = nullptr;
    // Seeds the random choices of every level, so a game can be replayed.
    std::uint64_t seed = 0;
    // Whether the normal and hard levels draw from the seed among the turns that score within a
    // small margin of the best (EngineSettings::margins), so that the same line is not answered
    // alike in every game. The easy level always draws.
    bool vary = true;
    // The most positions the search may visit, give or take a thousand; 0 for no limit. The easy
    // level, which visits a few hundred at most, ignores it.
    std::uint64_t maxNodes = 0;
    // The threads to search with at the hard level, which share its table; the other levels use
    // one. A search with more than one chooses by timing and can differ from run to run.
    int threads = 1;
    // The complete turns made since the last take (Match::turnsWithoutMill): the search draws the
    // game after TurnsWithoutMill of them, as the game does, and takes no win or loss of the
    // endgame tables for such that the draw would come before.
    int turnsWithoutMill = 0;
};

SearchLimits limitsFor(Level level);
// The level's limits searching to exactly `depth` plies (1 and up) with time to spare, so that no
// clock has a say: the same game gives the same answer on any machine, however loaded, and
// whatever the seed, as they do not vary.
SearchLimits limitsAtDepth(Level level, int depth);

// What the last search did, for the benchmarks.
struct SearchInfo {
    std::uint64_t nodes = 0;
    int depth = 0; // the deepest iteration completed
    int score = 0;
    std::chrono::microseconds elapsed{};
};

// Every complete turn open to the side to act, as the points to click: what chooseMove picks
// from. Empty when chooseMove would answer nothing.
std::vector<std::vector<int>> legalTurns(const Game& game);

// The number of sequences of `depth` complete turns from the game, for proving the turns.
std::uint64_t perft(const Game& game, int depth);

class EndgameTables;

// The computer opponent.
//
// Threads: the window's search worker (a benchmark's thread, in the benchmarks) calls chooseMove,
// one request at a time. The engine owns the endgame solver, whose thread builds the tables and
// touches nothing else; the engine starts it at the hard level near the end and joins it when the
// board changes or the engine goes. At the hard level chooseMove also starts helper threads and
// joins them before it answers (searchWithHelpers). While they search, the engine's thread and
// its helpers share the move generator, the evaluation, the solved tables and the request's past
// positions, all read-only, and the transposition table, which every one of them writes; each has
// its own search stacks, move order and root turns.
//
// The engine keeps its transposition table and move order from one request to the next, but
// nothing of the positions it was asked about: the game's history comes with each request.
class Engine {
public:
    // The settings stay the engine's own for its life: the benchmarks give other ones to players
    // that measure a change against today's.
    explicit Engine(const EngineSettings& settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The points to click, in order, for the side to act: one to place, two to place and take,
    // two to select and move, three to move and take. Empty when there is nothing to do: no
    // board, or the game is won. Reads only the game's board and counters, never its view.
    // `history` is the game's past that can still come back: the states at the start of each turn
    // since the last placement or take, oldest first (Match::repeatable); a state that
    // cannot come back to the game's position is ignored. The search scores a return to one of
    // them as a draw.
    std::vector<int> chooseMove(const Game& game, const SearchLimits& limits,
                                std::span<const GameState> history = {});

    const SearchInfo& lastSearch() const;
    // The solved endgames once built, else null. A search at the hard level starts building
    // them, off its own thread, when the game's end comes near.
    const EndgameTables* endgameTables() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace mlyn
