#pragma once

#include "game.h"
#include "view.h"

#include <optional>
#include <vector>

namespace mlyn {

// Why a game ended without a winner.
enum class Draw {
    None,
    Repetition, // in the moving phase, the same position with the same side to act a third time
    NoMill,     // TurnsWithoutMill complete turns in a row, neither side closing a mill
};

inline constexpr int TurnsWithoutMill = 100;

// What one complete turn changed on the board: 0 where it changed nothing.
struct TurnChange {
    int player = Empty; // who made the turn
    int from = 0;       // the point its stone left; 0 when it placed
    int to = 0;         // the point a stone arrived on
    int taken = 0;      // the point of the other side's stone it took
};

// What the player's complete turn did, from the board before and after it.
TurnChange changeOf(const Board& before, const Board& after, int player);

// The points a person clicks to make the turn, in order: the stone moved, the point it goes to,
// the stone taken; each where the turn has one.
std::vector<int> clicksOf(const TurnChange& turn);

// Makes the turn on the game by clicks at its points, as a person would. Returns false when the
// rules do not make exactly that complete turn of the player's to act; the game may then have
// taken some of the clicks.
bool playTurn(Game& game, const TurnChange& turn);

// The states at the start of every complete turn of one game, so that turns can be taken back
// and the draws of the game against the computer can be told. It sees the game only between
// clicks, and takes a state as the start of a turn when no stone is selected and no take is
// pending.
class TurnHistory {
public:
    // Forgets every turn; the game stands at the start of a game, its status box saying status.
    void start(const Game& game, Message status);
    // After every click. Returns true when the click completed a turn, which is then recorded.
    bool update(const Game& game, Message status);

    // Whether takeBack has a turn of the player's to go back to.
    bool canTakeBack(const Game& game, int player) const;
    // Puts the game back at the start of the player's last turn begun before the current state:
    // the start of the turn in progress when the player is in the middle of one, else the turn
    // before the last complete one of the player's, with every turn after it forgotten. Returns
    // what the status box said then. Nothing changes when canTakeBack is false. The turns taken
    // back are kept for redo until a different turn is made.
    std::optional<Message> takeBack(Game& game, int player);

    // Whether redo has turns taken back to play again.
    bool canRedo() const { return !m_undone.empty(); }
    // Puts the game back at the start of the player's next turn among those taken back, or after
    // the last of them; returns what the status box said then. Nothing changes when canRedo is
    // false.
    std::optional<Message> redo(Game& game, int player);

    // Puts the game back by count complete turns, or to the start when there are fewer, and keeps
    // them for redo; returns what the status box said then.
    std::optional<Message> takeBackTurns(Game& game, std::size_t count);

    // The complete turns recorded, and those taken back that redo would play again, each oldest
    // first.
    std::vector<TurnChange> turns() const;
    std::vector<TurnChange> undoneTurns() const;

    // Whether the game as recorded has ended in a draw.
    Draw draw() const;
    // The last complete turn, if any.
    std::optional<TurnChange> lastTurn() const;
    // The states at the start of the turns since the last one that no later turn can undo (a
    // placement or a take), oldest first, the last recorded included: the positions that can
    // still come back.
    std::vector<GameState> repeatable() const;

private:
    struct State {
        GameState game;
        Message status;
        int toAct;
    };

    static State stateOf(const Game& game, Message status);
    // In hand and on the board, both sides together: it falls with every take.
    static int stones(const State& s);
    // The index of the state that takeBack goes back to, or -1.
    int takeBackTarget(const Game& game, int player) const;
    Message takeBackTo(Game& game, std::size_t index);

    std::vector<State> m_states;
    std::vector<State> m_undone; // taken back, the earliest first
};

} // namespace mlyn
