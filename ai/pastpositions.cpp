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
    add(root.position.key);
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
}

void PastPositions::add(std::uint64_t key)
{
    if (!contains(key) && m_count < int(m_keys.size()))
        m_keys[m_count++] = key;
}

} // namespace mlyn
