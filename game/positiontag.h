#pragma once

#include "match.h"
#include "notation.h"
#include "recorderror.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace mlyn {

// A game that begins from a position rather than from the empty board says where in this tag:
// blue's points, red's points, the stones each side has in hand (blue's first) and the side to
// act, "/" between the four: [Position "a7 d7 g7 / a1 d1 g1 / 0 0 / blue"]. "-", or nothing,
// stands for a side without a stone on the board. A position is always between two turns: no
// take is owed there.
inline constexpr std::string_view PositionTag = "Position";

// A position as a person sets it up, whether in a Position tag or by placing stones.
struct SetUp {
    std::uint32_t blue = 0; // bit p set for a blue stone on point p, 1 <= p <= PointCount
    std::uint32_t red = 0;
    int blueInHand = 0;
    int redInHand = 0;
    int toAct = Blue; // Blue or Red
};

// The position a set-up stands for, nothing selected and no take owed; or what is wrong with it,
// at line 0, as a Position tag holding it would be refused. A position the rules cannot reach is
// refused: two stones on one point, a stone off the board's points, more than nine stones a side,
// stones in hand that do not fit the side to act (blue places first, then the sides alternate),
// or a side with fewer than three stones, whose game is over. A side that cannot move is no
// fault: the rules end that game at once, as after any turn.
std::variant<Match::Position, RecordError> setUpPosition(const SetUp& setUp,
                                                         const PointNames& names);

// The Position tag's value of a position, its points in the order of their numbers.
std::string positionText(const Match::Position& position, const PointNames& names);
// The position a Position tag's value names, as setUpPosition makes it; or what is wrong with
// the value, at line 0.
std::variant<Match::Position, RecordError> readPosition(std::string_view text,
                                                        const PointNames& names);
// Whether the position is the start of a game on the empty board.
bool emptyStart(const Match::Position& position);

} // namespace mlyn
