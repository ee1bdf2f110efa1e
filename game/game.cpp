/*
 * Turns clicks into placing, moving and taking stones, and tells the view what to draw. click()
 * stores the coordinates, and the step methods it calls find the point under them through
 * hitTest(). POLOZENE gives both the phase and the side to play, so a finished placement or move
 * raises it. Z links the steps: while a mill stands there and no stone is selected, a take is
 * owed, and placing and selecting wait until ODSTRAN() sets Z to 0. Wins are tested last, on what
 * the click has left.
 */
#include "game.h"

#include <algorithm>

namespace mlyn {

namespace {

constexpr int CellSize = 80;

// Integer division cuts the surface into strips numbered from 1: 0 to 79 gives 1, 80 to 159 gives
// 2.
int cell(std::int32_t v) { return v / CellSize + 1; }

} // namespace

void Game::start(const Board& board)
{
    A = board;
    // Slot 0 is no point. Its owner Sentinel matches neither Empty nor a player, so Z = 0 never
    // reads as a mill or a move target.
    A[0] = POLICKO{};
    A[0].HRAC = Sentinel;
    POLOZENE = 0;
    Z = 0;
    HRAC1 = StonesPerPlayer;
    HRAC2 = StonesPerPlayer;
    OZNACENE = false;
    m_hasBoard = true;
}

void Game::click(int x, int y)
{
    if (!m_hasBoard)
        return;
    SURX = x;
    SURY = y;
    if (POLOZENE < Placements && JEMLYN(Z) == 0)
        POLOZ();
    if (POLOZENE > Placements && JEMLYN(Z) == 0 && !OZNACENE)
        OZNAC();
    // Also in the click that has just selected: it meets the same stone and selects it again.
    if (OZNACENE)
        PRESUN();
    // Steps over 18 only after the selecting branch, so the click that places the last stone
    // cannot select as well; the odd 19 gives blue the first move.
    if (POLOZENE == Placements)
        POLOZENE = Placements + 1;
    if (const int mill = takeOwedBy(); mill != Empty) {
        // The click that closed the mill hit the mover's own stone, so it removes nothing.
        if (mill == Red) {
            m_view->showMessage(Message::RedMill);
            ODSTRAN(Blue);
        } else {
            m_view->showMessage(Message::BlueMill);
            ODSTRAN(Red);
        }
    }
    // Stones in hand count too, so a player falls below 3 with the seventh stone taken: 9 - 7 = 2.
    if (HRAC1 < 3 || JEKONIECHRY() == Blue)
        m_view->showEndMessage(Message::RedWins);
    if (HRAC2 < 3 || JEKONIECHRY() == Red)
        m_view->showEndMessage(Message::BlueWins);
}

// With a stone selected, Z follows the clicks and may rest on a mill closed earlier, for which
// nothing is owed.
int Game::takeOwedBy() const { return OZNACENE ? Empty : JEMLYN(Z); }

int Game::toAct() const
{
    if (const int mill = takeOwedBy(); mill != Empty)
        return mill;
    return toActAt(POLOZENE);
}

int Game::toActAt(int POLOZENE)
{
    if (POLOZENE < Placements)
        return POLOZENE % 2 == 0 ? Blue : Red;
    return POLOZENE % 2 == 1 ? Blue : Red;
}

int Game::winner() const
{
    if (!m_hasBoard)
        return Empty;
    int w = Empty;
    if (HRAC1 < 3 || JEKONIECHRY() == Blue)
        w = Red;
    if (HRAC2 < 3 || JEKONIECHRY() == Red)
        w = Blue;
    return w;
}

int Game::hitTest() const { return pointAt(A, SURX, SURY); }

int Game::pointAt(const Board& board, int x, int y)
{
    int hit = 0;
    for (int i = 1; i <= PointCount; ++i) {
        if (cell(board[i].X) == cell(x) && cell(board[i].Y) == cell(y))
            hit = i;
    }
    return hit;
}

int Game::JEMLYN(int p) const
{
    if (!JEVMLYNE(p))
        return 0;
    return A[p].HRAC == Red ? Red : Blue;
}

// Counts the stones of the same owner that share the RIADOK or the STLPEC of Z1, itself included,
// so 3 means it and two others.
bool Game::JEVMLYNE(int Z1) const
{
    const POLICKO& q = A[Z1];
    int J = 0;
    int K = 0;
    for (int i = 1; i <= PointCount; ++i) {
        if (A[i].HRAC != q.HRAC)
            continue;
        J += A[i].RIADOK == q.RIADOK;
        K += A[i].STLPEC == q.STLPEC;
    }
    return J == 3 || K == 3;
}

bool Game::MOZE(int INDEXHRACA) const
{
    for (int i = 1; i <= PointCount; ++i) {
        if (A[i].HRAC == INDEXHRACA && !JEVMLYNE(i))
            return false;
    }
    return true;
}

bool Game::hasEmptyNeighbour(int p) const
{
    // An unused slot holds 0 and so indexes the sentinel, which never counts as empty.
    return std::any_of(A[p].KAM.begin(), A[p].KAM.end(),
                       [this](std::int32_t n) { return A[n].HRAC == Empty; });
}

int Game::blockedStones(int owner) const
{
    int count = 0;
    for (int i = 1; i <= PointCount; ++i)
        count += A[i].HRAC == owner && !hasEmptyNeighbour(i);
    return count;
}

bool Game::blocked(int player) const
{
    // HRAC1 and HRAC2 count the stones in hand too, so a player with a stone to place is never
    // blocked.
    return (player == Blue ? HRAC1 : HRAC2) == blockedStones(player);
}

int Game::JEKONIECHRY() const
{
    int result = 0;
    if (blocked(Blue))
        result = Blue;
    if (blocked(Red))
        result = Red;
    return result;
}

int Game::inHandAt(int POLOZENE, int player)
{
    // Each placement takes one from a reserve, blue's first.
    const int placed = std::min<int>(POLOZENE, Placements);
    // Rounding up gives blue the odd placement: after 5, blue has placed 3 and holds 6, red has
    // placed 2 and holds 7.
    return StonesPerPlayer - (player == Blue ? (placed + 1) / 2 : placed / 2);
}

void Game::POLOZ()
{
    const int p = hitTest();
    if (p == 0 || A[p].HRAC != Empty)
        return;
    Z = p;
    // The slot follows the number of placements, not the stones left in hand.
    const int slot = POLOZENE / 2 + 1;
    if (POLOZENE % 2 == 0) {
        m_view->stone(Z, StoneColour::Blue);
        m_view->clearReserveSlot(Blue, slot);
        A[Z].HRAC = Blue;
        m_view->showMessage(Message::RedToPlace);
    } else {
        m_view->stone(Z, StoneColour::Red);
        m_view->clearReserveSlot(Red, slot);
        A[Z].HRAC = Red;
        m_view->showMessage(POLOZENE == Placements - 1 ? Message::BlueToMove
                                                       : Message::BlueToPlace);
    }
    ++POLOZENE;
}

void Game::OZNAC()
{
    if (const int p = hitTest())
        Z2 = p;
    const bool blueToMove = POLOZENE % 2 == 1;
    const int own = blueToMove ? Blue : Red;
    if (A[Z2].HRAC == own && hasEmptyNeighbour(Z2)) {
        m_view->stone(Z2, blueToMove ? StoneColour::SelectedBlue : StoneColour::SelectedRed);
        OZNACENE = true;
    }
}

void Game::PRESUN()
{
    if (const int p = hitTest())
        Z = p;
    const bool blueToMove = POLOZENE % 2 == 1;
    const int own = blueToMove ? Blue : Red;
    if (A[Z].HRAC == own && hasEmptyNeighbour(Z)) {
        // Must come before OZNAC(), which points Z2 at the new stone; the old one would keep its
        // selected colour.
        m_view->stone(Z2, blueToMove ? StoneColour::Blue : StoneColour::Red);
        OZNACENE = false;
        OZNAC();
    }
    const auto& targets = A[Z2].KAM;
    // Z can still be 0 after a take, and unused KAM slots hold 0 as well; the test for Empty fails
    // on the sentinel and stops that match.
    if (A[Z].HRAC == Empty && std::find(targets.begin(), targets.end(), Z) != targets.end()) {
        m_view->stone(Z, blueToMove ? StoneColour::Blue : StoneColour::Red);
        m_view->clearPoint(Z2);
        A[Z2].HRAC = Empty;
        A[Z].HRAC = own;
        m_view->showMessage(blueToMove ? Message::RedToMove : Message::BlueToMove);
        ++POLOZENE;
        // With the selection gone, takeOwedBy() sees a mill at Z within this same click.
        OZNACENE = false;
    }
}

void Game::ODSTRAN(int INDEXHRACA)
{
    const int Z1 = hitTest();
    if (Z1 == 0)
        return;
    // A stone in a mill is protected while its owner has any stone outside a mill.
    if (A[Z1].HRAC != INDEXHRACA || (JEVMLYNE(Z1) && !MOZE(INDEXHRACA)))
        return;
    A[Z1].HRAC = Empty;
    m_view->clearPoint(Z1);
    Z = 0;
    // The count rose when the mill closed, so the player losing the stone is the next to act.
    const bool placing = POLOZENE < Placements;
    if (INDEXHRACA == Blue) {
        --HRAC1;
        m_view->showMessage(placing ? Message::BlueToPlace : Message::BlueToMove);
    } else {
        --HRAC2;
        m_view->showMessage(placing ? Message::RedToPlace : Message::RedToMove);
    }
}

} // namespace mlyn
