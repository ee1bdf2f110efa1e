// Any bytes as a session at the window: clicks anywhere, on and off the board surface, and New
// games on the shipped board, with the game held to its invariants after every step.
//
// Each step is one byte of kind and the bytes its kind needs:
//   kind 0-3  a click in the cell of point 1 + b % 24, at an offset of the next byte
//   kind 4    a click on the centre of neighbour b % 4 of the selected stone, when it has one
//   kind 5    a click at (3 b1 - 100, 3 b2 - 100): on the surface and a little around it
//   kind 6    a click at any 32-bit coordinates, from eight bytes
//   kind 7    New game

#include "board.h"
#include "game.h"
#include "recorder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace mlyn;

namespace {

const Board& standardBoard()
{
    static const Board board = loadBoard(MLYN_BOARD_FILE);
    return board;
}

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_at >= m_size; }
    std::uint8_t next() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::int32_t next32()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | next();
        std::int32_t s;
        std::memcpy(&s, &v, sizeof s);
        return s;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    standardBoard(); // a missing board file stops the run at once, not in the first input
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Board& board = standardBoard();
    fuzzing::Recorder view;
    Game game(view);
    Bytes in(data, size);
    while (!in.empty()) {
        const std::uint8_t step = in.next();
        const int kind = step >> 5;
        int x = 0;
        int y = 0;
        if (kind < 4) {
            const POLICKO& p = board[1 + step % PointCount];
            const std::uint8_t offset = in.next();
            x = p.X - 40 + (offset & 15) * 5;
            y = p.Y - 40 + (offset >> 4) * 5;
        } else if (kind == 4) {
            const std::int32_t n = game.A[game.Z2].KAM[step % 4];
            if (!game.OZNACENE || n == 0)
                continue;
            x = board[n].X;
            y = board[n].Y;
        } else if (kind == 5) {
            x = 3 * in.next() - 100;
            y = 3 * in.next() - 100;
        } else if (kind == 6) {
            x = in.next32();
            y = in.next32();
        } else {
            game.start(board);
            view.newBoard();
            fuzzing::checkGame(game, view, board);
            continue;
        }
        game.click(x, y);
        if (!game.hasBoard()) {
            if (view.calls != 0 || game.SURX != 0 || game.SURY != 0 || game.POLOZENE != 0)
                fuzzing::fail("a click before any board changed something");
            continue;
        }
        fuzzing::checkGame(game, view, board);
    }
    return 0;
}
