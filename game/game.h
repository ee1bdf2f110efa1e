#pragma once

#include "board.h"
#include "view.h"

#include <cstdint>

namespace mlyn {

// Owner codes of POLICKO::HRAC; a player is named by the code of its stones.
enum Owner : std::int32_t { Sentinel = -1, Empty = 0, Blue = 1, Red = 2 };

inline constexpr int StonesPerPlayer = 9;
inline constexpr int Placements = 2 * StonesPerPlayer;
// Complete turns in a row without a take, placements counted, after which a game is drawn.
inline constexpr int TurnsWithoutMill = 100;

// Everything a game is between two clicks, as one value: the board with its owners and the
// counters. A game put back to a state it handed out goes on exactly as it would have from there.
struct GameState {
    Board A{};
    std::int32_t SURX = 0; // the last click on the board surface
    std::int32_t SURY = 0;
    std::int32_t Z = 0;     // current point: the last placement or move target; 0 after a removal
    std::int32_t Z2 = 0;    // the point of the last selecting click; the selected stone
    std::int32_t HRAC1 = 0; // blue stones in hand and on the board
    std::int32_t HRAC2 = 0; // red stones in hand and on the board
    std::int32_t POLOZENE = 0;
    bool OZNACENE = false; // a stone is selected for moving
};

// The one game on the one board: its state, and the rules that change it.
// Which phase the game is in and whose turn it is follow from POLOZENE alone: 0 to 17 while
// stones are placed (blue when even), 19 and above while they move (blue when odd).
class Game : public GameState {
public:
    explicit Game(View& view) : m_view(&view) {}
    // The same game shown on another view, so that clicks can be tried without touching the
    // screen.
    Game(const Game& other, View& view) : Game(other) { m_view = &view; }

    const GameState& state() const { return *this; }
    // Puts the game back to a state it handed out; the view is not told, so the caller repaints.
    void restore(const GameState& state) { static_cast<GameState&>(*this) = state; }

    // Until a board has loaded there is no game, and clicks do nothing.
    bool hasBoard() const { return m_hasBoard; }
    // Starts a game on a freshly loaded board. Z2, SURX and SURY carry over from the last game.
    void start(const Board& board);

    // One click at (x, y) on the board surface: place, select, move or remove as the state
    // allows, then announce a winner.
    void click(int x, int y);
    // A click at the centre of point 1..24, where a person aims.
    void clickPoint(int point) { click(A[point].X, A[point].Y); }

    // The owner of a mill closed by the last click whose stone to take is still owed, else Empty.
    int takeOwedBy() const;
    // Between two complete turns: no stone selected and no take owed.
    bool atTurnStart() const { return !OZNACENE && takeOwedBy() == Empty; }

    // The player whose click the game waits for: the owner of a mill that still has to take a
    // stone, else the one whose turn the count of placements gives.
    int toAct() const;
    // The player whose turn POLOZENE gives, a take owed aside.
    static int toActAt(int POLOZENE);

    // The winner announced for the current state: Blue, Red, or Empty for none yet. When the
    // tests for both players' wins pass (both blocked, say), the later announcement, blue's,
    // stands.
    int winner() const;

    // The point whose 80 x 80 cell holds (SURX, SURY), or 0.
    int hitTest() const;
    // The point whose cell holds (x, y) on `board`: the last one in the table when several share
    // the cell, or 0.
    static int pointAt(const Board& board, int x, int y);
    // 1 or 2 when the stone at p stands in a mill of that owner, else 0; 0 for the sentinel.
    int JEMLYN(int p) const;
    bool JEVMLYNE(int Z1) const;
    // True when every stone of the player on the board stands in a mill (also when it has none).
    bool MOZE(int INDEXHRACA) const;
    // 1 when all of blue's stones in play stand blocked on the board, 2 when red's do (also when
    // both are), else 0.
    int JEKONIECHRY() const;
    // Whether every stone of the player, Blue or Red, is blocked on the board; never while the
    // player has a stone to place. JEKONIECHRY answers for one player only when both are.
    bool blocked(int player) const;
    // The stones the player, Blue or Red, still has to place: the ones its reserve shows.
    int stonesInHand(int player) const { return inHandAt(POLOZENE, player); }
    // The same where POLOZENE placements and moves have been made.
    static int inHandAt(int POLOZENE, int player);

    void POLOZ();
    void OZNAC();
    void PRESUN();
    void ODSTRAN(int INDEXHRACA);

private:
    bool hasEmptyNeighbour(int p) const;
    int blockedStones(int owner) const;

    View* m_view;
    bool m_hasBoard = false;
};

} // namespace mlyn
