#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace mlyn {

class TextReader;

inline constexpr int PointCount = 24;
inline constexpr const char* BoardFile = "data/data.txt";

// One point of the board.
struct POLICKO {
    std::int32_t X = 0; // centre on the board surface, in pixels
    std::int32_t Y = 0;
    std::int32_t RIADOK = 0;           // id of the horizontal mill line
    std::int32_t STLPEC = 0;           // id of the vertical mill line
    std::array<std::int32_t, 4> KAM{}; // neighbour point numbers, 0 = no neighbour
    std::int32_t HRAC = 0;             // owner: 0 empty, 1 blue, 2 red, -1 only in the sentinel
};

// Points 1 to 24 numbered row by row from the top-left; element 0 is the sentinel that every
// empty neighbour slot indexes.
using Board = std::array<POLICKO, PointCount + 1>;

// Reads 24 point records into a fresh board with every point empty. A text that ends early
// leaves the values it lacks at 0. Throws DataError.
Board loadBoard(TextReader& in);
Board loadBoard(const std::string& path = BoardFile);

} // namespace mlyn
