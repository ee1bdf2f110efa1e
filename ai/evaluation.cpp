#include "evaluation.h"

namespace mlyn {

Evaluation::Evaluation(const Topology& topology) : m_topology(topology)
{
    for (int i = 0; i < PointCount; ++i) {
        addLine(topology.row[i]);
        addLine(topology.column[i]);
    }
}

void Evaluation::addLine(PointSet line)
{
    if (bitCount(line) < 3)
        return;
    for (int i = 0; i < m_lineCount; ++i) {
        if (m_lines[i] == line)
            return;
    }
    m_lines[m_lineCount++] = line;
}

int Evaluation::operator()(const Position& p) const
{
    const Topology& t = m_topology;
    const bool placing = p.placing();
    const Weights& w = placing ? PlacingWeights : MovingWeights;
    const int us = p.side;
    const PointSet empty = AllPoints & ~p.occupied();
    const PointSet targets = empty & t.clickable;

    std::array<int, 2> mills{}, open{}, threats{}, mobility{}, blocked{};
    for (int i = 0; i < m_lineCount; ++i) {
        const PointSet line = m_lines[i];
        const PointSet free = line & targets;
        for (int c = 0; c < 2; ++c) {
            const int n = bitCount(p.stones[c] & line);
            if (n == 3) {
                ++mills[c];
            } else if (n == 2 && free && (p.stones[c ^ 1] & line) == 0) {
                ++open[c];
                if (!placing) {
                    // A stone from outside the line can step into its empty point.
                    for (PointSet f = free; f != 0; f &= f - 1) {
                        if (t.inbound[firstIndex(f)] & p.stones[c] & ~line) {
                            ++threats[c];
                            break;
                        }
                    }
                }
            }
        }
    }
    for (int c = 0; c < 2; ++c) {
        for (PointSet rest = p.stones[c]; rest != 0; rest &= rest - 1) {
            const PointSet around = t.neighbours[firstIndex(rest)];
            mobility[c] += bitCount(around & targets);
            blocked[c] += (around & empty) == 0;
        }
    }
    int score = 0;
    for (int c = 0; c < 2; ++c) {
        const int sign = c == us ? 1 : -1;
        score += sign * (w.stone * p.count[c] + w.mill * mills[c] + w.open * open[c] +
                         w.threat * threats[c] + w.mobility * mobility[c] - w.blocked * blocked[c]);
    }
    if (placing ? open[us] > 0 : threats[us] > 0)
        score += w.tempo;
    return score;
}

} // namespace mlyn
