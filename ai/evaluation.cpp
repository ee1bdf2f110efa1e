/*
 * Reduces a position to counts per side and those to one number. The constructor gathers the
 * distinct rows and columns that can hold a mill; terms walks these lines, then each side's
 * stones, and weigh turns the counts into a score seen from one side. Nothing stored changes after
 * construction, so a result depends only on the position, the topology and the weights.
 */
#include "evaluation.h"

namespace mlyn {

Evaluation::Evaluation(const Topology& topology, const EvaluationWeights& weights)
    : m_topology(topology), m_weights(weights)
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
    // The points of a line each bring the same set, so without this check a row of three would be
    // counted three times.
    for (int i = 0; i < m_lineCount; ++i) {
        if (m_lines[i] == line)
            return;
    }
    m_lines[m_lineCount++] = line;
}

int Evaluation::operator()(const Position& p) const { return withTempo(p).value; }

Evaluation::Value Evaluation::withTempo(const Position& p) const
{
    const EvaluationTerms e = terms(p);
    return {weigh(e, p.placing() ? m_weights.placing : m_weights.moving, p.side), e.tempo};
}

EvaluationTerms Evaluation::terms(const Position& p) const
{
    const Topology& t = m_topology;
    const bool placing = p.placing();
    const PointSet empty = AllPoints & ~p.occupied();
    const PointSet targets = empty & t.clickable;

    EvaluationTerms e;
    for (int i = 0; i < m_lineCount; ++i) {
        const PointSet line = m_lines[i];
        const PointSet free = line & targets;
        for (int c = 0; c < 2; ++c) {
            const int n = bitCount(p.stones[c] & line);
            if (n == 3) {
                ++e.mills[c];
            } else if (n == 2 && free && (p.stones[c ^ 1] & line) == 0) {
                ++e.open[c];
                if (!placing) {
                    // A stone from outside the line can step into its empty point.
                    for (PointSet f = free; f != 0; f &= f - 1) {
                        // The stones already on the line are masked out: moving one of them into
                        // the gap would still leave only two there. The break counts the line
                        // once, however many stones can reach it.
                        if (t.inbound[firstIndex(f)] & p.stones[c] & ~line) {
                            ++e.threats[c];
                            break;
                        }
                    }
                }
            }
        }
    }
    for (int c = 0; c < 2; ++c) {
        e.stones[c] = p.count[c];
        for (PointSet rest = p.stones[c]; rest != 0; rest &= rest - 1) {
            const PointSet around = t.neighbours[firstIndex(rest)];
            // An empty neighbour that no click can reach adds no mobility, but it does keep the
            // stone from counting as blocked.
            e.mobility[c] += bitCount(around & targets);
            e.blocked[c] += (around & empty) == 0;
        }
    }
    // While placing, a stone from the hand can land in the gap, so an open line is enough; later a
    // stone must be able to step in.
    e.tempo = placing ? e.open[p.side] > 0 : e.threats[p.side] > 0;
    return e;
}

int Evaluation::weigh(const EvaluationTerms& e, const Weights& w, int side)
{
    int score = 0;
    for (int c = 0; c < 2; ++c) {
        const int sign = c == side ? 1 : -1;
        // With side 1 and stones {7, 6}, the stone terms give -7 + 6 = -1 stone weight. The side
        // must be the one tempo was computed for, as its bonus has no sign.
        score += sign *
                 (w.stone * e.stones[c] + w.mill * e.mills[c] + w.open * e.open[c] +
                  w.threat * e.threats[c] + w.mobility * e.mobility[c] - w.blocked * e.blocked[c]);
    }
    if (e.tempo)
        score += w.tempo;
    return score;
}

} // namespace mlyn
