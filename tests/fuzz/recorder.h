#pragma once

// What the fuzz targets know of a game's picture, without Qt: the same bookkeeping as the
// RecordingView of the unit tests, so that a fuzzer can hold a game to its invariants.

#include "game.h"
#include "view.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzing {

// Stops the run with a message; the fuzzer keeps the input that got here.
[[noreturn]] inline void fail(const std::string& what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::abort();
}

// The picture holds one character a point: '.' empty, 'b' and 'r' stones, 'B' and 'R' selected.
class Recorder : public mlyn::View {
public:
    std::string picture = std::string(mlyn::PointCount, '.');
    std::array<std::array<bool, 10>, 3> reserve{}; // [player][slot], true while the stone is there
    int calls = 0;                                 // every call the game made
    int ends = 0;

    // What New game draws: an empty board and both reserves full.
    void newBoard()
    {
        picture.assign(mlyn::PointCount, '.');
        for (int player : {1, 2})
            reserve[player].fill(true);
    }

    void stone(int point, mlyn::StoneColour colour) override
    {
        static const char codes[] = {'b', 'r', 'B', 'R'};
        const int c = static_cast<int>(colour);
        if (c < 0 || c > 3)
            fail("stone colour " + std::to_string(c));
        picture[index(point)] = codes[c];
        ++calls;
    }
    void clearPoint(int point) override
    {
        picture[index(point)] = '.';
        ++calls;
    }
    void clearReserveSlot(int player, int slot) override
    {
        if ((player != 1 && player != 2) || slot < 1 || slot > 9)
            fail("reserve slot " + std::to_string(player) + "/" + std::to_string(slot));
        if (!reserve[player][slot])
            fail("reserve slot cleared twice");
        reserve[player][slot] = false;
        ++calls;
    }
    void showMessage(mlyn::Message message) override
    {
        checkMessage(message);
        ++calls;
    }
    void showEndMessage(mlyn::Message message) override
    {
        checkMessage(message);
        if (message != mlyn::Message::BlueWins && message != mlyn::Message::RedWins)
            fail("end message that names no winner");
        ++calls;
        ++ends;
    }

private:
    static int index(int point)
    {
        if (point < 1 || point > mlyn::PointCount)
            fail("drawn point " + std::to_string(point));
        return point - 1;
    }
    static void checkMessage(mlyn::Message message)
    {
        if (static_cast<int>(message) < 0 || static_cast<int>(message) > 7)
            fail("message " + std::to_string(static_cast<int>(message)));
    }
};

// The stones placed so far by a player, from the turn counter.
inline int placedBy(int player, int POLOZENE)
{
    const int placed = std::min(POLOZENE, mlyn::Placements);
    return player == mlyn::Blue ? (placed + 1) / 2 : placed / 2;
}

// Holds the game to what must be true after every click of a game started on board: the
// picture and the reserves agree with the board array, the stone counters agree with the stones
// on the board and in hand, the indices stay inside the board, and only the owners change.
inline void checkGame(const mlyn::Game& game, const Recorder& view, const mlyn::Board& board)
{
    using namespace mlyn;
    const auto where = [](const char* what, int i) { return std::string(what) + " " + std::to_string(i); };
    if (game.Z < 0 || game.Z > PointCount)
        fail(where("Z", game.Z));
    if (game.Z2 < 0 || game.Z2 > PointCount)
        fail(where("Z2", game.Z2));
    if (game.POLOZENE < 0 || game.POLOZENE == Placements)
        fail(where("POLOZENE", game.POLOZENE));
    if (game.A[0].HRAC != Sentinel || game.A[0].KAM != std::array<std::int32_t, 4>{})
        fail("the sentinel changed");

    int selected = 0;
    int onBoard[3] = {};
    for (int i = 1; i <= PointCount; ++i) {
        const POLICKO& p = game.A[i];
        if (p.X != board[i].X || p.Y != board[i].Y || p.RIADOK != board[i].RIADOK ||
            p.STLPEC != board[i].STLPEC || p.KAM != board[i].KAM)
            fail(where("the geometry changed at point", i));
        if (p.HRAC != Empty && p.HRAC != Blue && p.HRAC != Red)
            fail(where("owner of point", i));
        const char shown = view.picture[i - 1];
        const char expected = p.HRAC == Blue ? 'b' : p.HRAC == Red ? 'r' : '.';
        if ((shown | 0x20) != (expected | 0x20))
            fail(where("picture disagrees at point", i) + ": shows " + shown);
        if (shown == 'B' || shown == 'R') {
            ++selected;
            if (!game.OZNACENE || game.Z2 != i)
                fail(where("shown selected without a selection: point", i));
        }
        if (p.HRAC == Blue || p.HRAC == Red)
            ++onBoard[p.HRAC];
    }
    if (game.OZNACENE) {
        if (selected != 1)
            fail("the selected stone is not shown once");
        if (game.POLOZENE <= Placements)
            fail("a selection while placing");
        const int mover = game.POLOZENE % 2 == 1 ? Blue : Red;
        if (game.A[game.Z2].HRAC != mover)
            fail("the selected stone is not the mover's");
    }
    for (int player : {Blue, Red}) {
        const int placed = placedBy(player, game.POLOZENE);
        for (int slot = 1; slot <= StonesPerPlayer; ++slot)
            if (view.reserve[player][slot] != (slot > placed))
                fail(where("reserve slot", slot) + where(" of player", player));
        const int inPlay = player == Blue ? game.HRAC1 : game.HRAC2;
        if (inPlay != onBoard[player] + StonesPerPlayer - placed)
            fail(where("stones in play of player", player) + where(":", inPlay));
    }
}

} // namespace fuzzing
