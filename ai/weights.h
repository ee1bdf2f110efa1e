#pragma once

namespace mlyn {

// The evaluation's weights for one phase, in hundredths of a stone.
struct Weights {
    int stone;    // per stone in hand or on the board
    int mill;     // per closed mill
    int open;     // per line of two with its third point empty
    int threat;   // per mill that one move can close
    int mobility; // per possible step of a stone
    int blocked;  // per stone with no empty neighbour
    int tempo;    // the side to move can close a mill right now

    bool operator==(const Weights&) const = default;
};

struct EvaluationWeights {
    Weights placing;
    Weights moving;

    bool operator==(const EvaluationWeights&) const = default;
};

// The weights set by hand and checked by short matches, frozen so that every later change is
// measured against them in the tournament (its "baseline" player).
inline constexpr EvaluationWeights BaselineWeights{
    .placing = {.stone = 100,
                .mill = 10,
                .open = 22,
                .threat = 0,
                .mobility = 3,
                .blocked = 4,
                .tempo = 45},
    .moving = {.stone = 100,
               .mill = 12,
               .open = 6,
               .threat = 28,
               .mobility = 7,
               .blocked = 5,
               .tempo = 60},
};

// The weights fitted to 103367 positions of 2000 games of the normal level against itself (Texel's
// method), made by `mlyn_tune --games 2000 --seed 1 --depth 4` from the baseline. With the mills
// played out past the horizon, hard with them scored 87.8 % against the baseline over 200 games
// at a tenth of its time. Further rounds, fitted on games of the levels with these weights and
// with a term for a stone that can step between two mills, did no better against them (52.5 % and
// 47.0 % over 200 games), so they stayed out.
inline constexpr EvaluationWeights FittedWeights{
    .placing = {.stone = 100,
                .mill = 7,
                .open = 21,
                .threat = 0,
                .mobility = 19,
                .blocked = 26,
                .tempo = 94},
    .moving = {.stone = 100,
               .mill = 30,
               .open = 15,
               .threat = 52,
               .mobility = 12,
               .blocked = 16,
               .tempo = 61},
};

// The weights every level plays with; they change only when a match shows the change helps.
inline constexpr EvaluationWeights DefaultWeights = FittedWeights;

} // namespace mlyn
