// Any bytes as a board, a game on it and a question to the computer opponent: the engine must
// answer with a complete, legal turn, proven by clicking it on a copy of the game, or with
// nothing only when no clicks could complete one; and its search must end within its limits.
//
// The input: one byte of settings, then clicks, then optionally 0xFF and a board file.
//   settings  bit 0 the level (easy or normal), bits 1-2 the depth less one, the byte the seed
//   clicks    one byte each, at the centre of point 1 + b % 24
//   board     the text of a board file; none for the shipped board
// The hard level is left out: near the end it starts solving the endgames on a thread, seconds
// of work for each new board.

#include "board.h"
#include "dataerror.h"
#include "engine.h"
#include "game.h"
#include "nullview.h"
#include "recorder.h"
#include "textreader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace mlyn;

namespace {

constexpr std::uint64_t MaxNodes = 3000;
// The search looks at its limits once every this many nodes.
constexpr std::uint64_t NodesBetweenLooks = 1024;

const Board& standardBoard()
{
    static const Board board = loadBoard(MLYN_BOARD_FILE);
    return board;
}

void click(Game& game, int point) { game.click(game.A[point].X, game.A[point].Y); }

// True when the side to act can complete a turn by up to `clicksLeft` clicks at point centres.
bool canComplete(const Game& game, int side, int clicksLeft)
{
    if (clicksLeft == 0)
        return false;
    NullView view;
    for (int p = 1; p <= PointCount; ++p) {
        Game g(game, view);
        click(g, p);
        if (g.winner() != Empty || g.toAct() != side)
            return true;
        if (canComplete(g, side, clicksLeft - 1))
            return true;
    }
    return false;
}

std::string describe(const std::vector<int>& clicks)
{
    std::string s;
    for (int p : clicks)
        s += " " + std::to_string(p);
    return s;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    standardBoard(); // a missing board file stops the run at once, not in the first input
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t settings = data[0];
    const std::uint8_t* end = data + size;
    const std::uint8_t* split = std::find(data + 1, end, 0xFF);
    Board board = standardBoard();
    if (split != end && split + 1 != end) {
        TextReader in = TextReader::fromBytes(
            std::string(reinterpret_cast<const char*>(split + 1), end - split - 1));
        try {
            board = loadBoard(in);
        } catch (const DataError&) {
            return 0;
        }
    }

    NullView view;
    Game game(view);
    game.start(board);
    for (const std::uint8_t* b = data + 1; b != split; ++b)
        click(game, 1 + *b % PointCount);

    SearchLimits limits = limitsFor(settings & 1 ? Level::Normal : Level::Easy);
    limits.depth = 1 + (settings >> 1) % 4;
    limits.time = std::chrono::hours(1); // only the depth and the nodes may end it
    limits.maxNodes = MaxNodes;
    limits.seed = settings;
    // One engine answers every input, as the window's answers every turn of its games; a fresh
    // one would spend most of each run clearing its table. What it keeps (the table, the
    // history) changes which legal turn it picks, never whether the turn is legal.
    static Engine engine;
    const std::vector<int> clicks = engine.chooseMove(game, limits);
    const SearchInfo& info = engine.lastSearch();
    // The easy level looks at its own turn and the reply, whatever the depth asked for.
    const int deepest = limits.level == Level::Easy ? 2 : limits.depth;
    if (info.depth > deepest || info.nodes >= MaxNodes + NodesBetweenLooks)
        fuzzing::fail("the search went beyond its limits: depth " + std::to_string(info.depth) +
                      ", " + std::to_string(info.nodes) + " nodes");

    const int side = game.toAct();
    if (clicks.empty()) {
        if (game.winner() == Empty && canComplete(game, side, 3))
            fuzzing::fail("no answer, though clicks can complete a turn");
        return 0;
    }
    if (clicks.size() > 3)
        fuzzing::fail("more than three clicks:" + describe(clicks));
    Game copy(game, view);
    for (std::size_t i = 0; i < clicks.size(); ++i) {
        if (clicks[i] < 1 || clicks[i] > PointCount)
            fuzzing::fail("a click outside the points:" + describe(clicks));
        if (copy.winner() != Empty || copy.toAct() != side)
            fuzzing::fail("clicks beyond the end of the turn:" + describe(clicks));
        click(copy, clicks[i]);
    }
    if (copy.winner() == Empty && copy.toAct() == side)
        fuzzing::fail("clicks that leave the turn unfinished:" + describe(clicks));
    return 0;
}
