#include "board.h"

#include "dataerror.h"
#include "textreader.h"

namespace mlyn {

namespace {

std::int32_t readValueLine(TextReader& in)
{
    const std::int32_t value = in.readInt();
    in.skipLine();
    return value;
}

} // namespace

Board loadBoard(TextReader& in)
{
    Board board{};
    for (int i = 1; i <= PointCount; ++i) {
        POLICKO& p = board[i];
        p.X = readValueLine(in);
        p.Y = readValueLine(in);
        p.RIADOK = readValueLine(in);
        p.STLPEC = readValueLine(in);
        for (std::int32_t& neighbour : p.KAM) {
            neighbour = in.readInt();
            // Every neighbour indexes the board array, so one outside it is as bad as no number.
            if (neighbour < 0 || neighbour > PointCount)
                throw DataError("Invalid input");
        }
        p.HRAC = 0;
        in.skipLine();
    }
    return board;
}

Board loadBoard(const std::string& path)
{
    TextReader in(path);
    return loadBoard(in);
}

} // namespace mlyn
