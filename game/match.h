#pragma once

#include "game.h"
#include "turnchange.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mlyn {

// How a game ended; None while it goes on.
enum class Ending {
    None,
    FewerThanThree, // the loser has fewer than three stones in hand and on the board
    NoMove,         // every stone of the loser's is blocked
    BothBlocked,    // both sides are blocked, which gives the game to blue
    Repetition,     // a draw: in the moving phase, one position with one side to act a third time
    NoMill,         // a draw: TurnsWithoutMill complete turns in a row without a mill
};

struct Outcome {
    int winner = Empty; // Blue or Red; Empty for a draw and while the game goes on
    Ending ending = Ending::None;

    bool over() const { return ending != Ending::None; }
    bool drawn() const { return over() && winner == Empty; }
    // The side that lost, Empty when none did.
    int loser() const { return winner == Blue ? Red : winner == Red ? Blue : Empty; }
    // As a record writes it: "1-0", "0-1", "1/2-1/2", and "*" while the game goes on.
    std::string_view result() const;

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// A review's word on one turn of a match: the turn gave away part of what its position was worth,
// and `better` kept it. Held only while the match's turn at `index` is `turn`, so that a turn
// taken back, or another played in its place, drops it without anyone pruning; redo brings it
// back.
struct TurnNote {
    enum Mark {
        Mistake, // "?": a win given away for a draw or an unclear game
        Blunder, // "??": the turn loses where it need not have
    };

    std::size_t index = 0; // in Match::State::turns
    TurnChange turn;
    Mark mark = Mistake;
    TurnChange better; // none, its player Empty, when a record marked the turn and named none

    friend bool operator==(const TurnNote&, const TurnNote&) = default;
};

// As a record writes the mark after its turn: "?" or "??".
std::string_view markText(TurnNote::Mark mark);

// A record's tags by name, as its text writes them: [Name "value"].
using Tags = std::map<std::string, std::string, std::less<>>;

// One game played to its end: the game itself, the start of each of its complete turns, the turns
// taken back that redo plays again, its tags, and its outcome. Every turn comes in through click
// or play, and the turn a click completes is recorded and judged at once, in one place: the
// outcome is decided at the first end and holds, the game refusing every click after it, until a
// turn is taken back or a new game starts. Knows nothing of the screen but the game's view.
class Match {
public:
    // A game between two turns, as little as it takes to go on from there on the same board. Kept
    // inside the match, apart from the engine's own Position in the same namespace.
    struct Position {
        std::uint32_t blue = 0; // bit p set for a blue stone on point p
        std::uint32_t red = 0;
        std::int32_t POLOZENE = 0;
        std::int8_t HRAC1 = 0;
        std::int8_t HRAC2 = 0;
        std::int8_t Z = 0;
        std::int8_t Z2 = 0;

        // The side whose turn starts here.
        int toAct() const { return Game::toActAt(POLOZENE); }
        // In hand and on the board, both sides together: it falls with every take.
        int stones() const { return HRAC1 + HRAC2; }
        bool moving() const { return POLOZENE > Placements; }

        friend bool operator==(const Position&, const Position&) = default;
    };

    // What a match is between two clicks, as one value that it hands out and takes back.
    struct State {
        std::vector<Position> starts;   // where every complete turn began, the current one last
        std::vector<TurnChange> turns;  // turns[i] leads from starts[i] to starts[i + 1]
        std::vector<TurnChange> undone; // taken back, the earliest first, for redo
        Outcome outcome;
        Tags tags;
        // Kept as they come, and read through noteOn, which drops those whose turn is gone.
        std::vector<TurnNote> notes;
    };

    // Why play refused a turn.
    enum class Played {
        Made,
        AfterTheEnd, // the game is over
        Illegal,     // the rules do not make exactly this turn here
        TakeMissing, // the turn closes a mill that takes a stone, and names none
    };

    // game must outlive this.
    explicit Match(Game& game) : m_game(&game) {}

    const Game& game() const { return *m_game; }

    // A new game stands on the board: forgets every turn and tag and starts from its position,
    // which may already be won.
    void start();

    // A click on the board, the person's or the computer's, passed on to the game unless the game
    // is over; false when it was refused. A click that completes a turn records it and decides
    // whether the game ended.
    bool click(int x, int y);
    bool clickPoint(int point) { return click(m_game->A[point].X, m_game->A[point].Y); }
    // A complete turn of the side to act, made by its clicks on a copy of the game that no view
    // sees, and taken on only when the rules make exactly it: the same door as click's. The
    // caller paints the game anew.
    Played play(const TurnChange& turn);

    const Outcome& outcome() const { return m_state.outcome; }
    // The complete turns since the last take, or since the start when none took: the game is
    // drawn when they reach TurnsWithoutMill.
    int turnsWithoutMill() const;
    bool over() const { return m_state.outcome.over(); }
    // What the status box says of the game as it stands, a draw aside: the winner, the mill that
    // still takes, or the side to place or move.
    Message status() const;

    // Whether takeBack has a turn of the player's to go back to.
    bool canTakeBack(int player) const;
    // Puts the game back at the start of the player's last turn begun before now: the start of
    // the turn in progress when the player is in the middle of one, else the turn before the last
    // complete one of the player's. The turns after it are kept for redo; the outcome goes with
    // them. False, changing nothing, when there is none.
    bool takeBack(int player);
    // Takes back count complete turns, or every one when there are fewer.
    void takeBackTurns(std::size_t count);
    bool canRedo() const { return !m_state.undone.empty(); }
    // Plays again the turns taken back, up to the start of the player's next one or the end.
    bool redo(int player);

    const std::vector<TurnChange>& turns() const { return m_state.turns; }
    const std::vector<TurnChange>& undoneTurns() const { return m_state.undone; }
    std::optional<TurnChange> lastTurn() const;
    // The states at the start of the turns since the last one that no later turn can undo (a
    // placement or a take), oldest first, the current one included: the positions that can still
    // come back, which the engine must know.
    std::vector<GameState> repeatable() const;

    // Kept as they come; noteOn reads those that still hold.
    std::vector<TurnNote>& notes() { return m_state.notes; }
    Tags& tags() { return m_state.tags; }
    const Tags& tags() const { return m_state.tags; }

    const State& state() const { return m_state; }
    // Hands the state out whole, to be installed elsewhere; the match is to be started again.
    State takeState() { return std::exchange(m_state, State{}); }
    // Takes on a state this match or another on the same board handed out, the game with it.
    void install(State state);

private:
    // After every click or turn played: records the turn it completed and judges it.
    void settle();
    void decide();
    bool midTurn() const;
    int takeBackTarget(int player) const;
    void takeBackTo(std::size_t index);

    Game* m_game;
    State m_state;
};

// The note on turns[index] while that turn is still the one noted, the last given when there are
// several; null for none.
const TurnNote* noteOn(const std::vector<TurnNote>& notes, const std::vector<TurnChange>& turns,
                       std::size_t index);
inline const TurnNote* noteOn(const Match::State& state, std::size_t index)
{
    return noteOn(state.notes, state.turns, index);
}

Match::Position positionOf(const Game& game);
// The game on its board, standing at the position; nothing selected.
GameState stateAt(const Game& game, const Match::Position& position);

} // namespace mlyn
