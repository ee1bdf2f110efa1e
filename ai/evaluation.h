#pragma once

#include "position.h"
#include "topology.h"

#include <array>

namespace mlyn {

// The evaluation's weights, in hundredths of a stone.
struct Weights {
    int stone;    // per stone in hand or on the board
    int mill;     // per closed mill
    int open;     // per line of two with its third point empty
    int threat;   // per mill that one move can close
    int mobility; // per possible step of a stone
    int blocked;  // per stone with no empty neighbour
    int tempo;    // the side to move can close a mill right now
};
inline constexpr Weights PlacingWeights{
    .stone = 100, .mill = 10, .open = 22, .threat = 0, .mobility = 3, .blocked = 4, .tempo = 45};
inline constexpr Weights MovingWeights{
    .stone = 100, .mill = 12, .open = 6, .threat = 28, .mobility = 7, .blocked = 5, .tempo = 60};

// The static value of a position for its side to move, on one board. Holds a reference to the
// topology, which must outlive it.
class Evaluation {
public:
    explicit Evaluation(const Topology& topology);

    int operator()(const Position& p) const;

private:
    void addLine(PointSet line);

    const Topology& m_topology;
    // Every distinct set of points sharing a line id, when it is large enough to hold a mill.
    std::array<PointSet, 2 * PointCount> m_lines{};
    int m_lineCount = 0;
};

} // namespace mlyn
