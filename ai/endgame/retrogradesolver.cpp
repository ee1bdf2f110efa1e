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

} // namespace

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
    std::uint32_t next = 0; // the block or the entry to go on with
    // The resolved positions of three against three that a take leads to, by turns.
    std::vector<std::vector<std::uint32_t>> below;
};

RetrogradeSolver::RetrogradeSolver(const Topology& topology, const PositionIndex& index)
    : m_topology(topology), m_index(index)
{
}

RetrogradeSolver::~RetrogradeSolver() = default;

void RetrogradeSolver::drop() { m_work.reset(); }

RetrogradeSolver::Outcome RetrogradeSolver::solve(std::size_t c, EndgameClass& t,
                                                  const EndgameClass& lower,
                                                  const std::atomic<bool>* stop)
{
    if (!m_work || m_work->c != c) {
        m_work = std::make_unique<Work>();
        m_work->c = c;
        m_work->values.size =
            2 * t.redSets * static_cast<std::uint32_t>(m_index.sets(t.blue).size());
        m_work->values.data.reset(new Code[m_work->values.size]);
    }
    Work& w = *m_work;
    if (w.stage == Work::FirstRound) {
        if (!firstRound(w, t, stop))
            return Outcome::Stopped;
        w.stage = Work::Below;
        w.next = 0;
    }
    if (w.stage == Work::Below) {
        if (!gatherBelow(w, t, lower, stop))
            return Outcome::Stopped;
        w.stage = Work::Rounds;
        w.next = 0;
    }
    if (const Outcome o = rounds(w, t, lower, stop); o != Outcome::Solved)
        return o;
    t.values = std::move(w.values);
    t.tieSeen = w.tieSeen;
    m_work.reset();
    t.ready.store(true, std::memory_order_release);
    return Outcome::Solved;
}

bool RetrogradeSolver::firstRound(Work& w, const EndgameClass& t,
                                  const std::atomic<bool>* stop) const
{
    const auto& blueSets = m_index.sets(t.blue);
    const auto& redSets = m_index.sets(t.red);
    const std::uint32_t block = 2 * t.redSets; // the positions of one blue set
    for (std::uint32_t b = w.next; b < blueSets.size(); ++b) {
        if (stopped(stop)) {
            w.next = b;
            return false;
        }
        const PointSet blue = blueSets[b];
        const Beside beside = besideOf(blue);
        const PointSet blueReach = m_topology.reach(blue);
        for (std::uint32_t r = 0, index = b * block; r < t.redSets; ++r, index += 2)
            firstValues(w, index, blue, PositionIndex::redAt(redSets[r], beside), blueReach);
    }
    return true;
}

// The resolved positions of the class below that a take leads to, listed by their turns.
bool RetrogradeSolver::gatherBelow(Work& w, const EndgameClass& t, const EndgameClass& lower,
                                   const std::atomic<bool>* stop) const
{
    // The side that loses a stone by a take: blue from four against three, red from three
    // against four.
    const int victim = t.blue > t.red ? Blue : t.red > t.blue ? Red : Empty;
    const std::uint32_t parity = victim == Red ? 1 : 0;
    for (std::uint32_t i = std::max(w.next, parity); victim != Empty && i < lower.values.size;
         i += 2) {
        if ((i >> 1) % 65536 == 0 && stopped(stop)) {
            w.next = i;
            return false;
        }
        const Code code = lower.values[i];
        if (code < Resolved || turnsOf(code) == 0)
            continue;
        if (w.below.size() <= static_cast<std::size_t>(turnsOf(code)))
            w.below.resize(turnsOf(code) + 1);
        w.below[turnsOf(code)].push_back(i);
    }
    return true;
}

RetrogradeSolver::Outcome RetrogradeSolver::rounds(Work& w, const EndgameClass& t,
                                                   const EndgameClass& lower,
                                                   const std::atomic<bool>* stop) const
{
    for (;; ++w.turns) {
        if (!w.roundOpen) {
            if (!w.found && w.turns >= static_cast<int>(w.below.size()))
                return Outcome::Solved;
            if (w.turns + 1 > LongestWin)
                return Outcome::TooDeep;
            w.found = false;
            w.roundOpen = true;
            w.takesNow = false;
            w.next = 0;
        }
        if (!w.takesNow) {
            if (!passBackMoves(w, t, stop))
                return Outcome::Stopped;
            w.takesNow = true;
            w.next = 0;
        }
        if (!passBackTakes(w, t, lower, stop))
            return Outcome::Stopped;
        w.roundOpen = false;
    }
}

// The scan goes blue set by blue set, so that the predecessors of neighbouring positions lie near
// each other in memory.
bool RetrogradeSolver::passBackMoves(Work& w, const EndgameClass& t,
                                     const std::atomic<bool>* stop) const
{
    const Code win = codeOf(true, w.turns);
    std::array<BlueStep, MaxEndgameStones * PointCount> steps;
    const auto blocks = static_cast<std::uint32_t>(m_index.sets(t.blue).size());
    for (std::uint32_t b = w.next; b < blocks; ++b) {
        if (stopped(stop)) {
            w.next = b;
            return false;
        }
        unmoveBlock(w, t, b, win, steps.data());
    }
    return true;
}

// The positions resolved in the last round among those of blue set b pass their values back to
// the positions one move before them.
void RetrogradeSolver::unmoveBlock(Work& w, const EndgameClass& t, std::uint32_t b, Code win,
                                   BlueStep* steps) const
{
    const std::uint32_t begin = b * 2 * t.redSets;
    const std::uint32_t end = begin + 2 * t.redSets;
    std::uint32_t i = nextWithTurns(w.values, begin, end, win);
    if (i == end)
        return;
    const PointSet clickable = m_topology.clickable;
    const PointSet blue = m_index.sets(t.blue)[b];
    const Beside beside = besideOf(blue);
    // Blue's last move: from a point outside the blue set to one of its stones not in a mill;
    // whether that point was empty depends on red.
    std::size_t stepCount = 0;
    for (PointSet at = blue & clickable & ~m_topology.millStones(blue); at != 0; at &= at - 1) {
        for (PointSet from = m_topology.inbound[firstIndex(at)] & clickable & ~blue; from != 0;
             from &= from - 1) {
            const PointSet before = blue ^ lowest(at) ^ lowest(from);
            steps[stepCount++] = {lowest(from), m_index.rank(before) * t.redSets, besideOf(before)};
        }
    }
    for (; i < end; i = nextWithTurns(w.values, i + 1, end, win)) {
        const PointSet red = PositionIndex::redAt(m_index.sets(t.red)[(i - begin) >> 1], beside);
        const bool lost = !isWin(w.values[i]);
        if ((i & 1) != 0) {
            for (std::size_t s = 0; s < stepCount; ++s) {
                if (steps[s].from & red)
                    continue;
                const std::uint32_t p = (steps[s].base + m_index.rankRed(red, steps[s].beside))
                                        << 1;
                resolvePredecessor(w.values, w.found, p, lost, w.turns);
            }
            continue;
        }
        // Blue to move: red moved last.
        const PointSet empty = AllPoints & ~(blue | red) & clickable;
        for (PointSet at = red & clickable & ~m_topology.millStones(red); at != 0; at &= at - 1) {
            for (PointSet from = m_topology.inbound[firstIndex(at)] & empty; from != 0;
                 from &= from - 1) {
                const PointSet before = red ^ lowest(at) ^ lowest(from);
                const std::uint32_t p = (b * t.redSets + m_index.rankRed(before, beside)) << 1 | 1;
                resolvePredecessor(w.values, w.found, p, lost, w.turns);
            }
        }
    }
}

bool RetrogradeSolver::passBackTakes(Work& w, const EndgameClass& t, const EndgameClass& lower,
                                     const std::atomic<bool>* stop) const
{
    if (w.turns >= static_cast<int>(w.below.size()))
        return true;
    const auto& list = w.below[w.turns];
    Beside beside;
    PointSet lastBlue = 0;
    for (std::uint32_t k = w.next; k < list.size(); ++k) {
        // A take taken back has many ways to have happened: a few at a time.
        if (k % 64 == 0 && stopped(stop)) {
            w.next = k;
            return false;
        }
        const std::uint32_t at = list[k] >> 1;
        const PointSet blue = m_index.sets(lower.blue)[at / lower.redSets];
        if (blue != lastBlue) {
            beside = besideOf(blue);
            lastBlue = blue;
        }
        const PointSet red =
            PositionIndex::redAt(m_index.sets(lower.red)[at % lower.redSets], beside);
        untake(t, w, blue, red, list[k] & 1 ? Red : Blue, !isWin(lower.values[list[k]]), w.turns);
    }
    return true;
}

// Values what the position's own turns decide at once, and counts the successors whose values
// the later rounds bring.
void RetrogradeSolver::firstValues(Work& w, std::uint32_t index, PointSet blue, PointSet red,
                                   PointSet blueReach) const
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
    firstTurns(w, index, blue, red, blueReach, redReach, Blue);
    firstTurns(w, index + 1, blue, red, blueReach, redReach, Red);
}

void RetrogradeSolver::firstTurns(Work& w, std::uint32_t index, PointSet blue, PointSet red,
                                  PointSet blueReach, PointSet redReach, int side) const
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
    w.values[index] = static_cast<Code>(open);
    if (anyTurn && open == 0) {
        w.values[index] = codeOf(false, 1);
        w.found = true;
    }
}

// The positions of this class from which a turn with a take leads to the given position of the
// class below, whose side to move lost the stone.
void RetrogradeSolver::untake(const EndgameClass& t, Work& w, PointSet blue, PointSet red, int side,
                              bool lost, int turns) const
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
                const std::uint32_t p = mover == Blue
                                            ? m_index.indexOf(t.redSets, before, full, mover)
                                            : m_index.indexOf(t.redSets, full, before, mover);
                resolvePredecessor(w.values, w.found, p, lost, turns);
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
