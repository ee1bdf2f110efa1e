// Any bytes as a board file: the loader either gives a board whose neighbours all index the
// board array, or throws DataError with one of the messages the player may see. A board that
// loads is then played on, since the window starts a game on whatever the file holds.

#include "board.h"
#include "dataerror.h"
#include "game.h"
#include "recorder.h"
#include "textreader.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace mlyn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TextReader in = TextReader::fromBytes(std::string(reinterpret_cast<const char*>(data), size));
    Board board;
    try {
        board = loadBoard(in);
    } catch (const DataError& e) {
        // Read from memory, there is no file that could fail to open or to be read.
        if (std::string(e.what()) != "Invalid input")
            fuzzing::fail(std::string("unexpected DataError: ") + e.what());
        return 0;
    }
    for (int i = 1; i <= PointCount; ++i) {
        if (board[i].HRAC != Empty)
            fuzzing::fail("a loaded point is not empty");
        for (std::int32_t n : board[i].KAM)
            if (n < 0 || n > PointCount)
                fuzzing::fail("neighbour " + std::to_string(n) + " outside the board");
    }

    // Click every point's centre, and once more, on the board as loaded.
    fuzzing::Recorder view;
    Game game(view);
    game.start(board);
    view.newBoard();
    for (int round = 0; round < 3; ++round) {
        for (int i = 1; i <= PointCount; ++i) {
            game.click(board[i].X, board[i].Y);
            fuzzing::checkGame(game, view, board);
        }
    }
    return 0;
}
