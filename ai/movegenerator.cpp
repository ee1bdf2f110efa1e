/*
 * Lists and applies turns on bit sets, leaving the game itself alone. positionOf turns the game's
 * counters and points into a Position; from there generate lists turns and play applies one, while
 * an owed removal goes through generatePendingTakes and playPendingTake instead. Points inside a
 * Turn count from 1, with 0 for a part that is absent, but sets and key tables are indexed from 0,
 * hence the + 1 after firstIndex and the - 1 in key lookups.
 */
#include "movegenerator.h"

#include <algorithm>

namespace mlyn {

MoveGenerator::MoveGenerator(const Board& board) : m_topology(topologyOf(board)) {}

int MoveGenerator::winner(const Position& p) const
{
    const PointSet occupied = p.occupied();
    auto blocked = [&](int c) {
        // A stone in hand keeps the count above the blocked stones, so no need to look.
        return p.count[c] <= bitCount(p.stones[c]) &&
               p.count[c] == bitCount(m_topology.blockedStones(p.stones[c], occupied));
    };
    return announcedWinner(p.count[0] < 3 || blocked(0), p.count[1] < 3 || blocked(1));
}

int MoveGenerator::generate(const Position& p, Turn* out) const
{
    const int me = p.side;
    const PointSet own = p.stones[me];
    const PointSet opponent = p.stones[me ^ 1];
    const PointSet targets = AllPoints & ~p.occupied() & m_topology.clickable;
    int n = 0;
    PointSet takes = 0;
    bool takesKnown = false;
    // After a stone lands on `to` and closes a mill: the win announced at once, or the takes.
    auto closeMill = [&](int from, int to, PointSet after) {
        // Only the stones change: count covers hand and board together, so a placement leaves it
        // alone. The winner is asked before any removal, so a mill that also blocks the opponent's
        // last free stone gives a single turn with take 0.
        Position mid = p;
        mid.stones[me] = after;
        if (winner(mid) != Empty) {
            out[n++] = makeTurn(from, to, 0);
            return;
        }
        // Landing never changes the opponent's stones, so one lookup serves all mills of this
        // call. With three stones to take, each mill adds three turns that differ only in the
        // take.
        if (!takesKnown) {
            takes = m_topology.takeable(opponent);
            takesKnown = true;
        }
        for (PointSet rest = takes; rest != 0; rest &= rest - 1)
            out[n++] = makeTurn(from, to, firstIndex(rest) + 1);
    };
    auto land = [&](int from, int to) {
        // The origin is cleared before the mill test; otherwise a stone sliding along a line would
        // count at both its old and its new point.
        const PointSet after = (own & ~(from ? bitOf(from) : 0)) | bitOf(to);
        if (m_topology.inMill(after, to))
            closeMill(from, to, after);
        else
            out[n++] = makeTurn(from, to, 0);
    };
    if (p.placing()) {
        for (PointSet rest = targets; rest != 0; rest &= rest - 1)
            land(0, firstIndex(rest) + 1);
        return n;
    }
    // Selecting needs an empty neighbour of any kind; moving needs one a click can reach.
    for (PointSet rest = own & m_topology.clickable; rest != 0; rest &= rest - 1) {
        const int i = firstIndex(rest);
        for (PointSet to = m_topology.neighbours[i] & targets; to != 0; to &= to - 1)
            land(i + 1, firstIndex(to) + 1);
    }
    return n;
}

Position MoveGenerator::play(const Position& p, Turn t) const
{
    Position r = p;
    const int me = p.side;
    const int from = turnFrom(t);
    const int to = turnTo(t);
    const int take = turnTake(t);
    if (from) {
        // The exclusive or relies on the stone standing at from, as it does in turns from
        // generate; the key is updated in step with each set, so it stays equal to hash(r).
        r.stones[me] ^= bitOf(from);
        r.key ^= m_keys.stone[me][from - 1];
    }
    r.stones[me] |= bitOf(to);
    r.key ^= m_keys.stone[me][to - 1];
    if (take) {
        r.stones[me ^ 1] &= ~bitOf(take);
        r.key ^= m_keys.stone[me ^ 1][take - 1];
        --r.count[me ^ 1];
    }
    // The cap keeps the count a valid index into the withoutMill keys, whose last entry is
    // TurnsWithoutMill.
    r.withoutMill =
        take ? 0 : static_cast<std::int8_t>(std::min(p.withoutMill + 1, TurnsWithoutMill));
    if (p.placing()) {
        // Takes out the key of the old number of placements and puts in the next, so going from 17
        // to 18 also changes the phase in the hash.
        r.key ^= m_keys.placed[p.placed] ^ m_keys.placed[p.placed + 1];
        ++r.placed;
    }
    r.side = static_cast<std::int8_t>(me ^ 1);
    // hash includes this key only for side 1, so toggling it each turn matches both directions.
    r.key ^= m_keys.side;
    return r;
}

int MoveGenerator::generatePendingTakes(const Position& p, Turn* out) const
{
    int n = 0;
    for (PointSet rest = m_topology.takeable(p.stones[p.side ^ 1]); rest != 0; rest &= rest - 1)
        out[n++] = makeTurn(0, 0, firstIndex(rest) + 1);
    return n;
}

Position MoveGenerator::playPendingTake(const Position& p, Turn t) const
{
    Position r = p;
    const int opponent = p.side ^ 1;
    r.stones[opponent] &= ~bitOf(turnTake(t));
    --r.count[opponent];
    r.withoutMill = 0;
    r.side = static_cast<std::int8_t>(opponent);
    // The key is rebuilt from the finished position, so this must come after the changes to stones
    // and side. The number of placements stays as the counters gave it.
    r.key = hash(r);
    return r;
}

GamePosition MoveGenerator::positionOf(const Game& game) const
{
    GamePosition g;
    // The limit of 100 also keeps both counts within int8_t. On rejection valid stays false, and
    // the position may be partly filled.
    if (!game.hasBoard() || game.POLOZENE < 0 || game.POLOZENE == Placements || game.Z < 0 ||
        game.Z > PointCount || game.HRAC1 < 0 || game.HRAC1 > 100 || game.HRAC2 < 0 ||
        game.HRAC2 > 100)
        return g;
    Position& p = g.position;
    for (int i = 1; i <= PointCount; ++i) {
        const int owner = game.A[i].HRAC;
        if (owner == Blue)
            p.stones[0] |= bitOf(i);
        else if (owner == Red)
            p.stones[1] |= bitOf(i);
        else if (owner != Empty)
            return g;
    }
    p.count = {static_cast<std::int8_t>(game.HRAC1), static_cast<std::int8_t>(game.HRAC2)};
    if (game.POLOZENE < Placements) {
        p.placed = static_cast<std::int8_t>(game.POLOZENE);
        p.side = game.POLOZENE % 2;
    } else {
        p.placed = Placements;
        // The parity is reversed once stones move: 4 while placing means blue to act, but 19 in
        // the moving phase also means blue.
        p.side = game.POLOZENE % 2 == 1 ? 0 : 1;
    }
    // The side that closed the mill still has to act, so it replaces the side given by parity, and
    // this must precede the hash.
    if (const int mill = game.takeOwedBy(); mill != Empty) {
        g.pending = true;
        p.side = mill == Red ? 1 : 0;
    }
    p.key = hash(p);
    g.valid = true;
    return g;
}

} // namespace mlyn
