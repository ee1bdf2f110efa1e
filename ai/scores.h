#pragma once

namespace mlyn {

// Scores are in hundredths of a stone, for the side to move.
inline constexpr int Infinity = 32000;
// A win at ply n scores Mate - n, so that a nearer win scores higher.
inline constexpr int Mate = 30000;
// Scores beyond this are wins or losses found by the search or read from the endgame tables.
inline constexpr int MateBound = Mate - 2000;
// The deepest ply the search reaches, the size of its stacks.
inline constexpr int MaxPly = 64;

} // namespace mlyn
