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

// What a thread finds in the first round, merged when the round ends.
struct RetrogradeSolver::Flags {
    bool found = false;
    bool tieSeen = false;
    bool tooWide = false; // a count of successors that a code cannot hold
};

// The class being solved, kept from one call to the next.
struct RetrogradeSolver::Work {
    enum Stage { FirstRound, Marks, Below, Rounds };
    std::size_t c = 0;
    Codes values;
    // The entries resolved in the last round, which this one passes back, and those that this
    // one resolves: a bit each.
    std::vector<std::uint64_t> marks;
    std::vector<std::uint64_t> nextMarks;
    bool found = false; // some position was resolved in this round
    bool tieSeen = false;
    bool tooWide = false;
    Stage stage = FirstRound;
    int turns = 1;          // of the positions that this round passes back
    bool roundOpen = false; // the round has begun
    bool takesNow = false;  // the round has done its own class and goes on with takes
    std::size_t lower = 0;  // the class below whose takes the round passes back
    std::uint32_t next = 0; // the chunk to go on with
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

namespace {

// The entries of a chunk of the scan that marks the positions the first round resolved: a
// whole number of words of marks, so that each thread writes words of its own.
constexpr std::uint32_t MarkChunk = 64 * 64;
// The entries of a chunk of a list of takes taken back: a take has many ways to have happened,
// so a chunk is short.
constexpr std::uint32_t TakeChunk = 64;

std::uint32_t chunksOf(std::size_t n, std::uint32_t chunk)
{
    return static_cast<std::uint32_t>((n + chunk - 1) / chunk);
}

} // namespace

RetrogradeSolver::RetrogradeSolver(const Topology& topology, const PositionIndex& index,
                                   int threads)
    : m_topology(topology), m_index(index), m_threads(threads)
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
        w.values.data.reset(new Code[w.values.size]);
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
        if (w.tooWide)
            return Outcome::TooDeep;
        w.stage = Work::Marks;
        w.next = 0;
        w.marks.assign(chunksOf(w.values.size, 64), 0);
        w.nextMarks.assign(w.marks.size(), 0);
    }
    if (w.stage == Work::Marks) {
        if (!markFirstRound(w, stop))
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

std::vector<Resolver> RetrogradeSolver::resolvers(Work& w)
{
    return std::vector<Resolver>(m_threads.size(), {.values = w.values.data.get(),
                                                    .marks = w.nextMarks.data(),
                                                    .shared = m_threads.size() > 1});
}

bool RetrogradeSolver::merge(Work& w, std::span<const Resolver> resolvers, std::uint32_t next,
                             std::uint32_t end)
{
    for (const Resolver& r : resolvers)
        w.found |= r.found;
    w.next = next;
    return next == end;
}

bool RetrogradeSolver::firstRound(Work& w, const EndgameClass& t, const std::atomic<bool>* stop)
{
    const ClassIndex& ci = t.index;
    const auto& redSets = m_index.sets(t.red);
    const std::uint32_t block = 2 * ci.redSets; // the positions of one blue set
    std::vector<Flags> flags(m_threads.size());
    const std::uint32_t blocks = ci.orbits->size();
    w.next = m_threads.run(w.next, blocks, stop, [&](std::uint32_t b, int thread) {
        Flags& f = flags[thread];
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
            firstValues(w.values, f, index, blue, red, blueReach, ci.images(b, red));
        }
    });
    for (const Flags& f : flags) {
        w.found |= f.found;
        w.tieSeen |= f.tieSeen;
        w.tooWide |= f.tooWide;
    }
    return w.next == blocks;
}

// The positions that the first round resolved in one turn, which the first of the rounds passes
// back.
bool RetrogradeSolver::markFirstRound(Work& w, const std::atomic<bool>* stop)
{
    const std::uint32_t chunks = chunksOf(w.values.size, MarkChunk);
    const Code win = codeOf(true, 1);
    w.next = m_threads.run(w.next, chunks, stop, [&](std::uint32_t k, int) {
        const std::uint32_t end = std::min(w.values.size, (k + 1) * MarkChunk);
        for (std::uint32_t i = nextWithTurns(w.values, k * MarkChunk, end, win); i < end;
             i = nextWithTurns(w.values, i + 1, end, win))
            w.marks[i >> 6] |= std::uint64_t{1} << (i & 63);
    });
    return w.next == chunks;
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
        const EndgameClass& stored = *l.stored;
        const std::uint32_t entries = stored.entries();
        for (std::uint32_t i = std::max(w.next, parity); i < entries; i += 2) {
            if ((i >> 1) % 65536 == 0 && stopped(stop)) {
                w.next = i;
                return false;
            }
            const Code code = stored.code(i);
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
                                                   const std::atomic<bool>* stop)
{
    for (;; ++w.turns) {
        if (!w.roundOpen) {
            if (!w.found && w.turns >= static_cast<int>(w.deepest()))
                return Outcome::Solved;
            if (w.turns + 1 > LongestWin)
                return Outcome::TooDeep;
            if (w.turns > 1) {
                std::swap(w.marks, w.nextMarks);
                std::fill(w.nextMarks.begin(), w.nextMarks.end(), 0);
            }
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
bool RetrogradeSolver::passBackMoves(Work& w, const EndgameClass& t, const std::atomic<bool>* stop)
{
    std::vector<Resolver> resolvers = this->resolvers(w);
    const std::uint32_t blocks = t.index.orbits->size();
    const std::uint32_t next =
        m_threads.run(w.next, blocks, stop, [&](std::uint32_t b, int thread) {
            std::array<BlueStep, MaxEndgameStones * PointCount> steps;
            unmoveBlock(w, t, b, resolvers[thread], steps.data());
        });
    return merge(w, resolvers, next, blocks);
}

// The positions resolved in the last round among those of blue orbit b pass their values back to
// the positions one move before them.
void RetrogradeSolver::unmoveBlock(const Work& w, const EndgameClass& t, std::uint32_t b,
                                   Resolver& resolver, BlueStep* steps) const
{
    const ClassIndex& ci = t.index;
    const BlueOrbits& orbits = *ci.orbits;
    const std::uint32_t begin = b * 2 * ci.redSets;
    const std::uint32_t end = begin + 2 * ci.redSets;
    bool any = false;
    forEachMarked(w.marks.data(), begin, end, [&any](std::uint32_t) { any = true; });
    if (!any)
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
    // The marked positions are resolved, so no thread writes them while this one reads.
    forEachMarked(w.marks.data(), begin, end, [&](std::uint32_t i) {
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
                resolver.resolve(p, lost, w.turns, images);
            }
            return;
        }
        // Blue to move: red moved last.
        const PointSet empty = AllPoints & ~(blue | red) & clickable;
        for (PointSet at = red & clickable & ~m_topology.millStones(red); at != 0; at &= at - 1) {
            for (PointSet from = m_topology.inbound[firstIndex(at)] & empty; from != 0;
                 from &= from - 1) {
                const PointSet before = ci.firstRed(b, red ^ lowest(at) ^ lowest(from));
                const std::uint32_t p = (b * ci.redSets + m_index.rankRed(before, beside)) << 1 | 1;
                resolver.resolve(p, lost, w.turns, images);
            }
        }
    });
}

bool RetrogradeSolver::passBackTakes(Work& w, const EndgameClass& t, const std::atomic<bool>* stop)
{
    for (; w.lower < w.lowers.size(); ++w.lower, w.next = 0) {
        const auto& lists = w.below[w.lower];
        if (w.turns >= static_cast<int>(lists.size()))
            continue;
        const Lower& l = w.lowers[w.lower];
        const EndgameClass& s = *l.stored;
        const auto& list = lists[w.turns];
        std::vector<Resolver> resolvers = this->resolvers(w);
        const std::uint32_t chunks = chunksOf(list.size(), TakeChunk);
        const std::uint32_t next =
            m_threads.run(w.next, chunks, stop, [&](std::uint32_t c, int thread) {
                Beside beside;
                PointSet lastBlue = 0;
                const std::uint32_t end = std::min<std::uint32_t>(list.size(), (c + 1) * TakeChunk);
                for (std::uint32_t k = c * TakeChunk; k < end; ++k) {
                    const std::uint32_t at = list[k] >> 1;
                    const std::uint32_t orbit = at / s.index.redSets;
                    PointSet blue = s.index.orbits->first(orbit);
                    if (blue != lastBlue) {
                        beside = besideOf(blue);
                        lastBlue = blue;
                    }
                    PointSet red =
                        PositionIndex::redAt(m_index.sets(s.red)[at % s.index.redSets], beside);
                    const int images = s.index.images(orbit, red);
                    int side = list[k] & 1 ? Red : Blue;
                    if (l.swapped) {
                        std::swap(blue, red);
                        side = opponent(side);
                    }
                    untake(t, resolvers[thread], blue, red, side, !isWin(s.code(list[k])), w.turns,
                           images);
                }
            });
        if (!merge(w, resolvers, next, chunks))
            return false;
    }
    return true;
}

// Values what the position's own turns decide at once, and counts the successors whose values
// the later rounds bring.
void RetrogradeSolver::firstValues(Codes& values, Flags& f, std::uint32_t index, PointSet blue,
                                   PointSet red, PointSet blueReach, int images) const
{
    // The classes hold three stones a side at least, so only blocks end the game before a take.
    const PointSet occupied = blue | red;
    const PointSet redReach = m_topology.reach(red);
    if (const int won = judge((blueReach & ~occupied) == 0, (redReach & ~occupied) == 0, f.tieSeen);
        won != Empty) {
        values[index] = codeOf(won == Blue, 0);
        values[index + 1] = codeOf(won == Red, 0);
        return;
    }
    firstTurns(values, f, index, blue, red, blueReach, redReach, Blue, images);
    firstTurns(values, f, index + 1, blue, red, blueReach, redReach, Red, images);
}

void RetrogradeSolver::firstTurns(Codes& values, Flags& f, std::uint32_t index, PointSet blue,
                                  PointSet red, PointSet blueReach, PointSet redReach, int side,
                                  int images) const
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
            const int afterMove = side == Blue ? judge(moverBlocked, otherBlocked, f.tieSeen)
                                               : judge(otherBlocked, moverBlocked, f.tieSeen);
            if (afterMove == side) {
                values[index] = codeOf(true, 1);
                f.found = true;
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
                    side == Blue ? winner(moved, left, f.tieSeen) : winner(left, moved, f.tieSeen);
                if (afterTake == side) {
                    values[index] = codeOf(true, 1);
                    f.found = true;
                    return;
                }
                if (afterTake == Empty)
                    ++open;
            }
        }
    }
    // A count that would reach a resolved code leaves the class unsolved.
    if (open * images >= Resolved)
        f.tooWide = true;
    values[index] = static_cast<Code>(open * images);
    if (anyTurn && open == 0) {
        values[index] = codeOf(false, 1);
        f.found = true;
    }
}

// The positions of this class from which a turn with a take leads to the given position of the
// class below, whose side to move lost the stone.
void RetrogradeSolver::untake(const EndgameClass& t, Resolver& resolver, PointSet blue,
                              PointSet red, int side, bool lost, int turns, int images) const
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
                resolver.resolve(p, lost, turns, images);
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
