#pragma once

#include "clickedturns.h"
#include "engine.h"
#include "game.h"
#include "settings.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace bench {

inline constexpr int LevelCount = 3;

// The level's time a move cut or stretched by `timeScale`, never below a millisecond.
std::chrono::milliseconds moveTime(mlyn::Level level, double timeScale);

// How long the moves of one engine, or of every engine of a level, took by the wall clock.
struct MoveTimes {
    std::chrono::microseconds longest{};
    std::chrono::microseconds total{};
    long moves = 0;
    long overBudget = 0;

    void add(const MoveTimes& other);
};

class Player {
public:
    virtual ~Player() = default;
    // The clicks of a complete turn for the side to act; empty when it has none. `history` is the
    // game's past that can still come back, as Match::repeatable gives it, and `withoutMill` the
    // match's count of turns without a mill (Match::turnsWithoutMill).
    virtual std::vector<int> turn(const mlyn::Game& game, std::span<const mlyn::GameState> history,
                                  int withoutMill, std::uint64_t seed) = 0;
    // What the last turn's search did, for a player that searches.
    virtual const mlyn::SearchInfo* lastSearch() const { return nullptr; }
};

// The computer opponent at one level, its time a move scaled, timed around every move.
class EnginePlayer : public Player {
public:
    EnginePlayer(mlyn::Level level, double timeScale, int threads,
                 const mlyn::EngineSettings& settings, bool vary = true);
    std::vector<int> turn(const mlyn::Game& game, std::span<const mlyn::GameState> history,
                          int withoutMill, std::uint64_t seed) override;
    const mlyn::SearchInfo* lastSearch() const override { return &m_engine.lastSearch(); }
    mlyn::Level level() const { return m_limits.level; }

    MoveTimes times;

private:
    mlyn::Engine m_engine;
    mlyn::SearchLimits m_limits;
};

// A player without the engine: it lists the complete turns by clicking, keeps the ones it likes
// best, and draws one of those from the seed.
class ClickingPlayer : public Player {
public:
    std::vector<int> turn(const mlyn::Game& game, std::span<const mlyn::GameState> history,
                          int withoutMill, std::uint64_t seed) override;

protected:
    // The indexes of the turns liked best, in the order listed; never empty.
    virtual std::vector<std::size_t> favourites(const mlyn::Game& game,
                                                const std::vector<ClickedTurn>& turns) = 0;
};

// Any complete turn, each distinct resulting position equally likely.
class RandomPlayer : public ClickingPlayer {
protected:
    std::vector<std::size_t> favourites(const mlyn::Game& game,
                                        const std::vector<ClickedTurn>& turns) override;
};

// Looks one turn ahead: a win first, then stones (in hand and on the board) against the
// opponent's, then own stones standing in mills against the opponent's; ties at random.
class GreedyPlayer : public ClickingPlayer {
protected:
    std::vector<std::size_t> favourites(const mlyn::Game& game,
                                        const std::vector<ClickedTurn>& turns) override;
};

// A kind of player as the command line names it, from which each thread makes players of its own.
struct PlayerKind {
    std::string name;
    std::optional<mlyn::Level> level; // none for the random and the greedy player
    mlyn::EngineSettings settings;
    bool vary = true; // SearchLimits::vary of an engine's searches
};

// The kind named easy, normal, hard, baseline, fitted, random or greedy; none for another name.
std::optional<PlayerKind> playerKind(const std::string& name);

// A player of the kind; an engine searches with its level's time times `timeScale`, and with
// `searchThreads` threads at the hard level.
std::unique_ptr<Player> makePlayer(const PlayerKind& kind, double timeScale, int searchThreads);

} // namespace bench
