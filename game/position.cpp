/*
 * Holds the rules of the game on bit sets, for a search to run on. Rules prepares the lines,
 * reachable points and hash keys of one board; positionOf then turns a live game into a Position,
 * generate lists the turns from it and play makes one. A game caught between closing a mill and
 * taking is marked pending and goes through generatePendingTakes and playPendingTake first. Bit i
 * of a point set is point i + 1, side 0 is blue and side 1 red, and the key of a position must
 * equal hash of it at every step.
 */
#include "position.h"

namespace mlyn {

namespace {

// Fixed keys, so that the same position hashes alike in every engine and every run.
std::uint64_t splitmix(std::uint64_t& state)
{
    // The state advances through the reference, so successive calls give different keys. The order
    // in which the constructor draws them is thus part of every hash.
    std::uint64_t z = state += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Every point offers its own row and column, so a line of three arrives three times and is stored
// once. Fewer than three points can form no mill.
void addLine(Rules& r, PointSet line)
{
    if (std::popcount(line) < 3)
        return;
    for (int i = 0; i < r.lineCount; ++i) {
        if (r.lines[i] == line)
            return;
    }
    r.lines[r.lineCount++] = line;
}

} // namespace

Rules::Rules(const Board& board) : topology(topologyOf(board))
{
    for (int i = 0; i < PointCount; ++i) {
        if (topology.hitAtCentre[i] == i + 1)
            clickable |= bitOf(i + 1);
        // Turns the neighbour lists round: inbound of a point holds the points that have it as a
        // neighbour, which differs from its own neighbours where a link runs one way.
        for (PointSet n = topology.neighbours[i]; n != 0; n &= n - 1)
            inbound[std::countr_zero(n)] |= bitOf(i + 1);
        addLine(*this, topology.row[i]);
        addLine(*this, topology.column[i]);
    }
    std::uint64_t seed = 0x4d6c796e;
    for (auto& colour : stoneKey) {
        for (auto& k : colour)
            k = splitmix(seed);
    }
    for (auto& k : placedKey)
        k = splitmix(seed);
    sideKey = splitmix(seed);
}

// The order of the tests decides ties: red's loss is looked at first, so when both sides are
// blocked blue wins. A count covers stones in hand and on the board, which is why a side still
// placing is not under three.
int Rules::winner(const Position& p) const
{
    const PointSet occupied = p.occupied();
    auto blocked = [&](int c) {
        // A stone in hand keeps the count above the blocked stones, so no need to look.
        return p.count[c] <= std::popcount(p.stones[c]) &&
               p.count[c] == std::popcount(blockedStones(p.stones[c], occupied));
    };
    const bool blueBlocked = blocked(0);
    const bool redBlocked = blocked(1);
    if (p.count[1] < 3 || redBlocked)
        return Blue;
    if (p.count[0] < 3 || blueBlocked)
        return Red;
    return Empty;
}

// Computes the key from nothing. play updates the same parts one at a time, so a part added here
// must be added there too.
std::uint64_t Rules::hash(const Position& p) const
{
    std::uint64_t key = placedKey[p.placed] ^ (p.side ? sideKey : 0);
    for (int c = 0; c < 2; ++c) {
        for (PointSet rest = p.stones[c]; rest != 0; rest &= rest - 1)
            key ^= stoneKey[c][std::countr_zero(rest)];
    }
    return key;
}

// Writes the turns to out and returns how many; out must have room for all of them, as nothing
// checks its size. A mill yields one turn for each stone that can be taken. A won position is not
// recognised here, so the caller has to ask winner.
int Rules::generate(const Position& p, Turn* out) const
{
    const int me = p.side;
    const PointSet own = p.stones[me];
    const PointSet opponent = p.stones[me ^ 1];
    // The complement also sets the bits above the last point, which the mask clears.
    const PointSet empty = ~p.occupied() & ((PointSet{1} << PointCount) - 1);
    const PointSet targets = empty & clickable;
    int n = 0;
    PointSet takes = 0;
    bool takesKnown = false;
    // After a stone lands on `to` and closes a mill: the win announced at once, or the takes.
    auto closeMill = [&](int from, int to, PointSet after) {
        // The copy's key, side and placed are out of date, but winner reads just stones and count,
        // and landing a stone changes no count.
        Position mid = p;
        mid.stones[me] = after;
        if (winner(mid) != Empty) {
            out[n++] = makeTurn(from, to, 0);
            return;
        }
        // The takes depend on the opponent's stones alone, so one computation serves every landing
        // in this call.
        if (!takesKnown) {
            takes = takeable(opponent);
            takesKnown = true;
        }
        for (PointSet rest = takes; rest != 0; rest &= rest - 1)
            out[n++] = makeTurn(from, to, std::countr_zero(rest) + 1);
    };
    auto land = [&](int from, int to) {
        // The stone leaves its old point before the mill test, so it cannot count twice in a line.
        // A from of 0 is a placement and removes nothing.
        const PointSet after = (own & ~(from ? bitOf(from) : 0)) | bitOf(to);
        if (topology.inMill(after, to))
            closeMill(from, to, after);
        else
            out[n++] = makeTurn(from, to, 0);
    };
    if (p.placing()) {
        for (PointSet rest = targets; rest != 0; rest &= rest - 1)
            land(0, std::countr_zero(rest) + 1);
        return n;
    }
    // Selecting needs an empty neighbour of any kind; moving needs one a click can reach.
    for (PointSet rest = own & clickable; rest != 0; rest &= rest - 1) {
        const int i = std::countr_zero(rest);
        for (PointSet to = topology.neighbours[i] & targets; to != 0; to &= to - 1)
            land(i + 1, std::countr_zero(to) + 1);
    }
    return n;
}

// The turn must come from generate for this very position: the XORs assume a stone stands on from
// and on take, and to must be a real point, which a pending take lacks. XOR with the same key both
// adds and removes a stone.
Position Rules::play(const Position& p, Turn t) const
{
    Position r = p;
    const int me = p.side;
    const int from = turnFrom(t);
    const int to = turnTo(t);
    const int take = turnTake(t);
    if (from) {
        r.stones[me] ^= bitOf(from);
        r.key ^= stoneKey[me][from - 1];
    }
    r.stones[me] |= bitOf(to);
    r.key ^= stoneKey[me][to - 1];
    if (take) {
        r.stones[me ^ 1] &= ~bitOf(take);
        r.key ^= stoneKey[me ^ 1][take - 1];
        --r.count[me ^ 1];
    }
    // A sixth placement swaps placedKey[5] for placedKey[6]. The mover's count stays, since it
    // already included the stone in hand.
    if (p.placing()) {
        r.key ^= placedKey[p.placed] ^ placedKey[p.placed + 1];
        ++r.placed;
    }
    r.side = static_cast<std::int8_t>(me ^ 1);
    r.key ^= sideKey;
    return r;
}

GamePosition positionOf(const Rules& rules, const Game& game)
{
    // Every early return hands back g before valid is set. The limit of 100 keeps the counts
    // within an int8_t.
    GamePosition g;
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
        // Parity swaps meaning between the phases: while placing, an even POLOZENE is blue's turn,
        // and beyond Placements an odd one is.
        p.side = game.POLOZENE % 2 == 1 ? 0 : 1;
    }
    // The mill's owner still has to take, so the side comes from the mill's colour and overrides
    // the parity. The hash follows below because it depends on the side.
    if (const int mill = game.JEMLYN(game.Z); mill != 0 && !game.OZNACENE) {
        g.pending = true;
        p.side = mill == Red ? 1 : 0;
    }
    p.key = rules.hash(p);
    g.valid = true;
    return g;
}

// These turns have from and to 0 and name just the stone taken, by the side in p.side.
int generatePendingTakes(const Rules& rules, const Position& p, Turn* out)
{
    int n = 0;
    for (PointSet rest = rules.takeable(p.stones[p.side ^ 1]); rest != 0; rest &= rest - 1)
        out[n++] = makeTurn(0, 0, std::countr_zero(rest) + 1);
    return n;
}

Position playPendingTake(const Rules& rules, const Position& p, Turn t)
{
    Position r = p;
    const int opponent = p.side ^ 1;
    r.stones[opponent] &= ~bitOf(turnTake(t));
    --r.count[opponent];
    r.side = static_cast<std::int8_t>(opponent);
    // Hashed afresh rather than updated; placed stays as it was, because this turn puts no stone
    // down.
    r.key = rules.hash(r);
    return r;
}

} // namespace mlyn
