#include "retrogradesolver.h"

#include "game.h"
#include "position.h"

#include <algorithm>

namespace mlyn {

namespace {

int opponent(int side) { return side == Blue ? Red : Blue; }

// The winner announced when these players are blocked; notes in `tie` when both are.
int judge(bool blueBlocked, bool redBlocked, bool& tie)
{
    tie |= blueBlocked && redBlocked;
    return announcedWinner(blueBlocked, redBlocked);
}

// Read between blocks and between entries of lists, each well under a millisecond of work.
bool stopped(const std::atomic<bool>* stop)
{
    return stop != nullptr && stop->load(std::memory_order_relaxed);
}

// The entries of a table that stand for no position of their own: a red set that another of its
// images stands for. No position leads to them, so they never resolve.
constexpr Code Unused = Resolved - 1;

} // namespace

// A class below the one in hand, where a take leads: the side that lost the stone is to move
// there. Read from the class with the colours swapped when it is mirrored.
struct RetrogradeSolver::Lower {
    const EndgameClass* stored = nullptr;
    bool swapped = false;
    int victim = Empty;
};

// The class being solved, kept from one call to the next.
struct RetrogradeSolver::Work {
    enum Stage { FirstRound, Below, Rounds };
    std::size_t c = 0;
    Codes values;
    bool found = false; // some position was resolved in this round
    bool tieSeen = false;
    Stage stage = FirstRound;
    int turns = 1;          // of the positions that this round passes back
    bool roundOpen = false; // the round has begun
    bool takesNow = false;  // the round has done its own class and goes on with takes
    std::size_t lower = 0;  // the class below whose takes the round passes back
    std::uint32_t next = 0; // the block or the entry to go on with
    std::vector<Lower> lowers;
    // Of each class below, its resolved positions that a take leads to, by turns.
    std::vector<std::vector<std::vector<std::uint32_t>>> below;

    std::size_t deepest() const
    {
        std::size_t d = 0;
        for (const auto& lists : below)
            d = std::max(d, lists.size());
        return d;
    }
};

RetrogradeSolver::RetrogradeSolver(const Topology& topology, const PositionIndex& index)
    : m_topology(topology), m_index(index)
{
}

RetrogradeSolver::~RetrogradeSolver() = default;

void RetrogradeSolver::drop() { m_work.reset(); }

RetrogradeSolver::Outcome RetrogradeSolver::solve(std::size_t c, std::span<EndgameClass> tables,
                                                  const std::atomic<bool>* stop)
{
    EndgameClass& t = tables[c];
    if (!m_work || m_work->c != c) {
        m_work = std::make_unique<Work>();
        Work& w = *m_work;
        w.c = c;
        w.values.size = t.index.entries();
        // One more for the class's flags, which its file keeps after the values.
        w.values.data.reset(new Code[w.values.size + 1]);
        // A take by red leaves blue a stone less, one by blue red a stone less; below three the
        // game is over, which the first round sees.
        for (const auto [blue, red, victim] :
             {std::array{t.blue - 1, t.red, int(Blue)}, std::array{t.blue, t.red - 1, int(Red)}}) {
            const int below = classOf(blue, red);
            if (below < 0)
                continue;
            const EndgameClass& l = tables[below];
            const bool swapped = l.mirrored;
            w.lowers.push_back({swapped ? &tables[classOf(red, blue)] : &l, swapped, victim});
            w.tieSeen |= l.tieSeen;
        }
        w.below.resize(w.lowers.size());
    }
    Work& w = *m_work;
    if (w.stage == Work::FirstRound) {
        if (!firstRound(w, t, stop))
            return Outcome::Stopped;
        w.stage = Work::Below;
        w.lower = 0;
        w.next = 0;
    }
    if (w.stage == Work::Below) {
        if (!gatherBelow(w, stop))
            return Outcome::Stopped;
        w.stage = Work::Rounds;
        w.next = 0;
    }
    if (const Outcome o = rounds(w, t, stop); o != Outcome::Solved)
        return o;
    for (std::uint32_t i = 0; i < w.values.size; ++i) {
        if (w.values[i] < Resolved)
            w.values[i] = Drawn;
    }
    t.values = std::move(w.values);
    t.tieSeen = w.tieSeen;
    m_work.reset();
    t.ready.store(true, std::memory_order_release);
    return Outcome::Solved;
}

bool RetrogradeSolver::firstRound(Work& w, const EndgameClass& t,
                                  const std::atomic<bool>* stop) const
{
    const ClassIndex& ci = t.index;
    const auto& redSets = m_index.sets(t.red);
    const std::uint32_t block = 2 * ci.redSets; // the positions of one blue set
    for (std::uint32_t b = w.next; b < ci.orbits->size(); ++b) {
        if (stopped(stop)) {
            w.next = b;
            return false;
        }
        const PointSet blue = ci.orbits->first(b);
        const Beside beside = besideOf(blue);
        const PointSet blueReach = m_topology.reach(blue);
        const bool kept = ci.orbits->keeping(b).size() > 1;
        for (std::uint32_t r = 0, index = b * block; r < ci.redSets; ++r, index += 2) {
            const PointSet red = PositionIndex::redAt(redSets[r], beside);
            if (kept && ci.firstRed(b, red) != red) {
                w.values[index] = w.values[index + 1] = Unused;
                continue;
            }
            firstValues(w, index, blue, red, blueReach, ci.images(b, red));
        }
    }
    return true;
}

// The resolved positions of the classes below that a take leads to, listed by their turns.
bool RetrogradeSolver::gatherBelow(Work& w, const std::atomic<bool>* stop) const
{
    for (; w.lower < w.lowers.size(); ++w.lower, w.next = 0) {
        const Lower& l = w.lowers[w.lower];
        auto& lists = w.below[w.lower];
        // The side to move there lost the stone; as the stored class has it.
        const int toMove = l.swapped ? opponent(l.victim) : l.victim;
        const std::uint32_t parity = toMove == Red ? 1 : 0;
        const Codes& values = l.stored->values;
        for (std::uint32_t i = std::max(w.next, parity); i < values.size; i += 2) {
            if ((i >> 1) % 65536 == 0 && stopped(stop)) {
                w.next = i;
                return false;
            }
            const Code code = values[i];
            if (code < Resolved || turnsOf(code) == 0)
                continue;
            if (lists.size() <= static_cast<std::size_t>(turnsOf(code)))
                lists.resize(turnsOf(code) + 1);
            lists[turnsOf(code)].push_back(i);
        }
    }
    return true;
}

RetrogradeSolver::Outcome RetrogradeSolver::rounds(Work& w, const EndgameClass& t,
                                                   const std::atomic<bool>* stop) const
{
    for (;; ++w.turns) {
        if (!w.roundOpen) {
            if (!w.found && w.turns >= static_cast<int>(w.deepest()))
                return Outcome::Solved;
            if (w.turns + 1 > LongestWin)
                return Outcome::TooDeep;
            w.found = false;
            w.roundOpen = true;
            w.takesNow = false;
            w.lower = 0;
            w.next = 0;
        }
        if (!w.takesNow) {
            if (!passBackMoves(w, t, stop))
                return Outcome::Stopped;
            w.takesNow = true;
            w.lower = 0;
            w.next = 0;
        }
        if (!passBackTakes(w, t, stop))
            return Outcome::Stopped;
        w.roundOpen = false;
    }
}

// The scan goes blue orbit by blue orbit, so that the predecessors of neighbouring positions lie
// near each other in memory.
bool RetrogradeSolver::passBackMoves(Work& w, const EndgameClass& t,
                                     const std::atomic<bool>* stop) const
{
    const Code win = codeOf(true, w.turns);
    std::array<BlueStep, MaxEndgameStones * PointCount> steps;
    const std::uint32_t blocks = t.index.orbits->size();
    for (std::uint32_t b = w.next; b < blocks; ++b) {
        if (stopped(stop)) {
            w.next = b;
            return false;
        }
        unmoveBlock(w, t, b, win, steps.data());
    }
    return true;
}

// The positions resolved in the last round among those of blue orbit b pass their values back to
// the positions one move before them.
void RetrogradeSolver::unmoveBlock(Work& w, const EndgameClass& t, std::uint32_t b, Code win,
                                   BlueStep* steps) const
{
    const ClassIndex& ci = t.index;
    const BlueOrbits& orbits = *ci.orbits;
    const std::uint32_t begin = b * 2 * ci.redSets;
    const std::uint32_t end = begin + 2 * ci.redSets;
    std::uint32_t i = nextWithTurns(w.values, begin, end, win);
    if (i == end)
        return;
    const PointSet clickable = m_topology.clickable;
    const PointSet blue = orbits.first(b);
    const Beside beside = besideOf(blue);
    // Blue's last move: from a point outside the blue set to one of its stones not in a mill;
    // whether that point was empty depends on red.
    std::size_t stepCount = 0;
    for (PointSet at = blue & clickable & ~m_topology.millStones(blue); at != 0; at &= at - 1) {
        for (PointSet from = m_topology.inbound[firstIndex(at)] & clickable & ~blue; from != 0;
             from &= from - 1) {
            const std::uint32_t rank = m_index.rank(blue ^ lowest(at) ^ lowest(from));
            steps[stepCount++] = {lowest(from), orbits.orbitOf(rank), orbits.toFirst(rank)};
        }
    }
    for (; i < end; i = nextWithTurns(w.values, i + 1, end, win)) {
        const PointSet red = PositionIndex::redAt(m_index.sets(t.red)[(i - begin) >> 1], beside);
        const bool lost = !isWin(w.values[i]);
        const int images = ci.images(b, red);
        if ((i & 1) != 0) {
            for (std::size_t s = 0; s < stepCount; ++s) {
                if (steps[s].from & red)
                    continue;
                const std::uint32_t o = steps[s].orbit;
                const PointSet before = ci.firstRed(o, ci.symmetries->apply(steps[s].toFirst, red));
                const std::uint32_t p =
                    (o * ci.redSets + m_index.rankRedBeside(before, orbits.first(o))) << 1;
                resolvePredecessor(w.values, w.found, p, lost, w.turns, images);
            }
            continue;
        }
        // Blue to move: red moved last.
        const PointSet empty = AllPoints & ~(blue | red) & clickable;
        for (PointSet at = red & clickable & ~m_topology.millStones(red); at != 0; at &= at - 1) {
            for (PointSet from = m_topology.inbound[firstIndex(at)] & empty; from != 0;
                 from &= from - 1) {
                const PointSet before = ci.firstRed(b, red ^ lowest(at) ^ lowest(from));
                const std::uint32_t p = (b * ci.redSets + m_index.rankRed(before, beside)) << 1 | 1;
                resolvePredecessor(w.values, w.found, p, lost, w.turns, images);
            }
        }
    }
}

bool RetrogradeSolver::passBackTakes(Work& w, const EndgameClass& t,
                                     const std::atomic<bool>* stop) const
{
    for (; w.lower < w.lowers.size(); ++w.lower, w.next = 0) {
        const auto& lists = w.below[w.lower];
        if (w.turns >= static_cast<int>(lists.size()))
            continue;
        const Lower& l = w.lowers[w.lower];
        const EndgameClass& s = *l.stored;
        const auto& list = lists[w.turns];
        Beside beside;
        PointSet lastBlue = 0;
        for (std::uint32_t k = w.next; k < list.size(); ++k) {
            // A take taken back has many ways to have happened: a few at a time.
            if (k % 64 == 0 && stopped(stop)) {
                w.next = k;
                return false;
            }
            const std::uint32_t at = list[k] >> 1;
            const std::uint32_t orbit = at / s.index.redSets;
            PointSet blue = s.index.orbits->first(orbit);
            if (blue != lastBlue) {
                beside = besideOf(blue);
                lastBlue = blue;
            }
            PointSet red = PositionIndex::redAt(m_index.sets(s.red)[at % s.index.redSets], beside);
            const int images = s.index.images(orbit, red);
            int side = list[k] & 1 ? Red : Blue;
            if (l.swapped) {
                std::swap(blue, red);
                side = opponent(side);
            }
            untake(t, w, blue, red, side, !isWin(s.values[list[k]]), w.turns, images);
        }
    }
    return true;
}

// Values what the position's own turns decide at once, and counts the successors whose values
// the later rounds bring.
void RetrogradeSolver::firstValues(Work& w, std::uint32_t index, PointSet blue, PointSet red,
                                   PointSet blueReach, int images) const
{
    // The classes hold three stones a side at least, so only blocks end the game before a take.
    const PointSet occupied = blue | red;
    const PointSet redReach = m_topology.reach(red);
    if (const int won = judge((blueReach & ~occupied) == 0, (redReach & ~occupied) == 0, w.tieSeen);
        won != Empty) {
        w.values[index] = codeOf(won == Blue, 0);
        w.values[index + 1] = codeOf(won == Red, 0);
        return;
    }
    firstTurns(w, index, blue, red, blueReach, redReach, Blue, images);
    firstTurns(w, index + 1, blue, red, blueReach, redReach, Red, images);
}

void RetrogradeSolver::firstTurns(Work& w, std::uint32_t index, PointSet blue, PointSet red,
                                  PointSet blueReach, PointSet redReach, int side, int images) const
{
    const Topology& topology = m_topology;
    const PointSet occupied = blue | red;
    const PointSet mover = side == Blue ? blue : red;
    const PointSet other = side == Blue ? red : blue;
    const PointSet otherReach = side == Blue ? redReach : blueReach;
    const PointSet empty = AllPoints & ~occupied & topology.clickable;
    bool anyTurn = false;
    int open = 0;
    for (PointSet from = mover & topology.clickable; from != 0; from &= from - 1) {
        const PointSet restReach = topology.reach(mover ^ lowest(from));
        for (PointSet to = topology.neighbours[firstIndex(from)] & empty; to != 0; to &= to - 1) {
            anyTurn = true;
            const PointSet moved = mover ^ lowest(from) ^ lowest(to);
            const PointSet free = ~(occupied ^ lowest(from) ^ lowest(to));
            const bool moverBlocked =
                ((restReach | topology.neighbours[firstIndex(to)]) & free) == 0;
            const bool otherBlocked = (otherReach & free) == 0;
            const int afterMove = side == Blue ? judge(moverBlocked, otherBlocked, w.tieSeen)
                                               : judge(otherBlocked, moverBlocked, w.tieSeen);
            if (afterMove == side) {
                w.values[index] = codeOf(true, 1);
                w.found = true;
                return;
            }
            if (afterMove != Empty)
                continue;
            if (!topology.inMill(moved, firstIndex(to) + 1)) {
                ++open;
                continue;
            }
            const PointSet victims = topology.takeable(other);
            // A mill with nothing a click can take holds the game there for ever: a draw.
            if (victims == 0)
                ++open;
            for (PointSet v = victims; v != 0; v &= v - 1) {
                const PointSet left = other ^ lowest(v);
                const int afterTake =
                    side == Blue ? winner(moved, left, w.tieSeen) : winner(left, moved, w.tieSeen);
                if (afterTake == side) {
                    w.values[index] = codeOf(true, 1);
                    w.found = true;
                    return;
                }
                if (afterTake == Empty)
                    ++open;
            }
        }
    }
    w.values[index] = static_cast<Code>(open * images);
    if (anyTurn && open == 0) {
        w.values[index] = codeOf(false, 1);
        w.found = true;
    }
}

// The positions of this class from which a turn with a take leads to the given position of the
// class below, whose side to move lost the stone.
void RetrogradeSolver::untake(const EndgameClass& t, Work& w, PointSet blue, PointSet red, int side,
                              bool lost, int turns, int images) const
{
    const PointSet clickable = m_topology.clickable;
    const int mover = opponent(side);
    const PointSet moved = mover == Blue ? blue : red;
    const PointSet victim = side == Blue ? blue : red;
    const PointSet empty = AllPoints & ~(blue | red) & clickable;
    bool tie = false; // the first round has met every state met here
    for (PointSet at = moved & clickable & m_topology.millStones(moved); at != 0; at &= at - 1) {
        for (PointSet from = m_topology.inbound[firstIndex(at)] & empty; from != 0;
             from &= from - 1) {
            const PointSet before = moved ^ lowest(at) ^ lowest(from);
            for (PointSet taken = empty & ~lowest(from); taken != 0; taken &= taken - 1) {
                const PointSet full = victim | lowest(taken);
                if (!(m_topology.takeable(full) & lowest(taken)))
                    continue;
                // A turn whose move already ended the game never came to the take.
                if ((side == Blue ? winner(full, moved, tie) : winner(moved, full, tie)) != Empty)
                    continue;
                const std::uint32_t p = mover == Blue ? t.index.entryOf(before, full, mover)
                                                      : t.index.entryOf(full, before, mover);
                resolvePredecessor(w.values, w.found, p, lost, turns, images);
            }
        }
    }
}

int RetrogradeSolver::winner(PointSet blue, PointSet red, bool& tie) const
{
    if (bitCount(blue) < 3)
        return Red;
    if (bitCount(red) < 3)
        return Blue;
    const PointSet empty = ~(blue | red);
    return judge((m_topology.reach(blue) & empty) == 0, (m_topology.reach(red) & empty) == 0, tie);
}

} // namespace mlyn
