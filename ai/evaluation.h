#pragma once

#include "position.h"
#include "topology.h"
#include "weights.h"

#include <array>

namespace mlyn {

// What the evaluation counts in a position, per side (0 blue, 1 red); its value is these counts
// weighed. Kept apart for the tuning of the weights, which fits them to the results of games.
struct EvaluationTerms {
    std::array<int, 2> stones{}, mills{}, open{}, threats{}, mobility{}, blocked{};
    bool tempo = false; // the side to move can close a mill with its turn
};

// The static value of a position for its side to move, on one board. Holds a reference to the
// topology, which must outlive it.
class Evaluation {
public:
    explicit Evaluation(const Topology& topology,
                        const EvaluationWeights& weights = DefaultWeights);

    int operator()(const Position& p) const;
    // The value, and whether the side to move can close a mill with its turn (for the search
    // past the horizon, which looks at no turns when it cannot).
    struct Value {
        int value;
        bool tempo;
    };
    Value withTempo(const Position& p) const;
    EvaluationTerms terms(const Position& p) const;
    // The value of the counts for the side to move, with the weights of the position's phase.
    static int weigh(const EvaluationTerms& terms, const Weights& w, int side);

private:
    void addLine(PointSet line);

    const Topology& m_topology;
    EvaluationWeights m_weights;
    // Every distinct set of points sharing a line id, when it is large enough to hold a mill.
    std::array<PointSet, 2 * PointCount> m_lines{};
    int m_lineCount = 0;
};

} // namespace mlyn
