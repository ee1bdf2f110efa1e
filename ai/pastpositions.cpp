#include "pastpositions.h"

#include "nullview.h"

#include <algorithm>

namespace mlyn {

namespace {

// The board's shape and places, whoever owns the points: a state on another board is of another
// game.
bool sameBoard(const Board& a, const Board& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), [](const POLICKO& p, const POLICKO& q) {
        return p.X == q.X && p.Y == q.Y && p.RIADOK == q.RIADOK && p.STLPEC == q.STLPEC &&
               p.KAM == q.KAM;
    });
}

} // namespace

PastPositions::PastPositions(const MoveGenerator& generator, const Game& game,
                             std::span<const GameState> history)
{
    const GamePosition root = generator.positionOf(game);
    // Placing and taking cannot be undone: nothing before them comes back.
    if (!root.valid || root.pending || root.position.placing())
        return;
    NullView view;
    Game past(game, view);
    for (auto s = history.rbegin(); s != history.rend() && m_count < int(m_keys.size()); ++s) {
        if (!sameBoard(s->A, game.A))
            continue;
        past.restore(*s);
        if (!past.atTurnStart())
            continue;
        const GamePosition p = generator.positionOf(past);
        if (p.valid && !p.pending && !p.position.placing() &&
            p.position.count == root.position.count)
            add(p.position.key);
    }
    // The history holds the root's own state as its last; a caller that gave none still stands
    // there once.
    if (!contains(root.position.key))
        add(root.position.key);
}

void PastPositions::add(std::uint64_t key)
{
    for (int i = 0; i < m_count; ++i) {
        if (m_keys[i] == key) {
            m_times[i] = static_cast<std::uint8_t>(std::min(m_times[i] + 1, 255));
            return;
        }
    }
    if (m_count < int(m_keys.size())) {
        m_keys[m_count] = key;
        m_times[m_count++] = 1;
    }
}

} // namespace mlyn
