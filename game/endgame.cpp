#include "endgame.h"

#include "game.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace mlyn {

namespace {

constexpr PointSet AllPoints = (PointSet{1} << PointCount) - 1;
constexpr int MaxStones = 4;

PointSet lowest(PointSet s) { return s & (~s + 1); }
int first(PointSet s) { return std::countr_zero(s); }

// std::popcount becomes a library call on the baseline x86-64 that the packages target.
constexpr int bits(PointSet s)
{
    s = s - ((s >> 1) & 0x55555555u);
    s = (s & 0x33333333u) + ((s >> 2) & 0x33333333u);
    return static_cast<int>((((s + (s >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}

// One byte a position. While a class is solved, a byte below Resolved counts the position's
// successors not yet known to be won for the opponent (at most 48: twelve moves times four
// takes); a resolved position holds Resolved + 2 * turns + (1 for a win). What stays below
// Resolved at the end is a draw.
using Code = std::uint8_t;
constexpr Code Resolved = 64;
constexpr int MaxTurns = (255 - Resolved) / 2;

constexpr Code codeOf(bool win, int turns)
{
    return static_cast<Code>(Resolved + 2 * turns + (win ? 1 : 0));
}
constexpr bool isWin(Code c) { return (c & 1) != 0; }
constexpr int turnsOf(Code c) { return (c - Resolved) >> 1; }

// A class's bytes. Left uninitialised, since the first round writes every one: the pages then
// come in as it goes, between looks at the stop flag, not all before the first.
struct Codes {
    std::unique_ptr<Code[]> data;
    std::uint32_t size = 0;

    Code& operator[](std::uint32_t i) { return data[i]; }
    Code operator[](std::uint32_t i) const { return data[i]; }
};

// The classes, in the order they depend on each other: a take in four against three lands in
// three against three.
constexpr std::array<std::array<int, 2>, 3> ClassStones{{{3, 3}, {4, 3}, {3, 4}}};
constexpr std::size_t ThreeFour = 2;

int classOf(int blueStones, int redStones)
{
    for (std::size_t c = 0; c < ClassStones.size(); ++c) {
        if (ClassStones[c][0] == blueStones && ClassStones[c][1] == redStones)
            return static_cast<int>(c);
    }
    return -1;
}

int opponent(int side) { return side == Blue ? Red : Blue; }

// The winner that the end tests announce when these players are blocked: a tie goes to blue.
int judge(bool blueBlocked, bool redBlocked, bool& tie)
{
    if (redBlocked) {
        tie |= blueBlocked;
        return Blue;
    }
    return blueBlocked ? Red : Empty;
}

// The points outside one blue set, numbered from 0 up: the red sets of a class are ranked
// among those.
struct Beside {
    std::array<std::uint8_t, PointCount> number{}; // of each point outside the blue set
    std::array<std::uint8_t, PointCount> point{};  // of each number
};

Beside besideOf(PointSet blue)
{
    Beside b;
    std::uint8_t n = 0;
    for (std::uint8_t p = 0; p < PointCount; ++p) {
        if (!(blue >> p & 1)) {
            b.number[p] = n;
            b.point[n++] = p;
        }
    }
    return b;
}

// The first index in [i, end) whose position is won or lost in the turns that `win` tells, or
// `end`. Eight bytes at a time, since most of a round's scan finds nothing.
std::uint32_t nextWithTurns(const Codes& values, std::uint32_t i, std::uint32_t end, Code win)
{
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    constexpr std::uint64_t Highs = 0x8080808080808080u;
    const std::uint64_t wanted = Ones * (win & ~1u);
    for (; i + 8 <= end; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, values.data.get() + i, 8);
        const std::uint64_t x = (word & ~Ones) ^ wanted;
        // Nonzero exactly when a byte of x is zero, that is, matches.
        if (((x - Ones) & ~x & Highs) != 0)
            break;
    }
    for (; i < end; ++i) {
        if ((values[i] | 1) == win)
            return i;
    }
    return end;
}

} // namespace

struct EndgameTables::Impl {
    explicit Impl(const Topology& t);

    // A class of positions, published by `ready` once solved, so that a probe from another
    // thread sees all of it or nothing. Positions are ranked by the blue set, then the red set
    // among the points beside it, then the side to move.
    struct Table {
        int blue = 0;
        int red = 0;
        std::uint32_t redSets = 0; // the red sets that fit beside one blue set
        Codes values;
        // Some position or turn of the class left both players blocked at once, which the game
        // judges for blue: only then do the colours matter.
        bool tieSeen = false;
        // Three against four read from four against three with the colours swapped.
        bool mirrored = false;
        // Wins too long for a byte: the class stays unsolved.
        bool beyondReach = false;
        std::atomic<bool> ready{false};
    };

    // The class being solved. A stop leaves it here, and the next call goes on from where it
    // stopped: at a block of positions, or an entry of a list, that it has not touched yet.
    struct Work {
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

    // Blue's last move taken back: the blue set before it, which had a stone on `from`, by its
    // first index and its points beside.
    struct BlueStep {
        PointSet from = 0;
        std::uint32_t base = 0;
        Beside beside;
    };

    enum class Outcome { Solved, Stopped, TooDeep };

    Topology topology;
    PointSet clickable = 0;
    std::array<PointSet, PointCount> cameFrom{}; // the points that have this one as neighbour
    std::array<std::array<std::uint32_t, MaxStones + 1>, PointCount + 1> binom{};
    std::array<std::vector<PointSet>, MaxStones + 1> subsets; // colex order
    std::array<Table, ClassStones.size()> tables;
    std::unique_ptr<Work> work;

    std::uint32_t rank(PointSet s) const
    {
        std::uint32_t r = 0;
        for (int i = 1; s != 0; s &= s - 1, ++i)
            r += binom[first(s)][i];
        return r;
    }
    std::uint32_t rankRed(PointSet red, const Beside& b) const
    {
        std::uint32_t r = 0;
        for (int i = 1; red != 0; red &= red - 1, ++i)
            r += binom[b.number[first(red)]][i];
        return r;
    }
    // The rank of `red` among the sets beside `blue`, without a table of the points beside.
    std::uint32_t rankRedBeside(PointSet red, PointSet blue) const
    {
        std::uint32_t r = 0;
        for (int i = 1; red != 0; red &= red - 1, ++i)
            r += binom[first(red) - bits(blue & (lowest(red) - 1))][i];
        return r;
    }
    static PointSet redAt(PointSet numbers, const Beside& b)
    {
        PointSet r = 0;
        for (; numbers != 0; numbers &= numbers - 1)
            r |= PointSet{1} << b.point[first(numbers)];
        return r;
    }

    std::uint32_t indexIn(const Table& t, PointSet blue, PointSet red, int side) const
    {
        const std::uint32_t at = rank(blue) * t.redSets + rankRedBeside(red, blue);
        return at << 1 | (side == Red ? 1u : 0u);
    }

    // The points that the stones of `own` may move to, occupied or not.
    PointSet reach(PointSet own) const
    {
        PointSet r = 0;
        for (; own != 0; own &= own - 1)
            r |= topology.neighbours[first(own)];
        return r;
    }
    bool inMill(PointSet own, int i) const
    {
        return bits(own & topology.row[i]) == 3 || bits(own & topology.column[i]) == 3;
    }
    PointSet inMills(PointSet own) const
    {
        PointSet r = 0;
        for (PointSet rest = own; rest != 0; rest &= rest - 1) {
            if (inMill(own, first(rest)))
                r |= lowest(rest);
        }
        return r;
    }
    // The stones a mill may take: a stone in a mill only when all of them stand in mills, and
    // only where a click can reach it.
    PointSet takeable(PointSet own) const
    {
        const PointSet mills = inMills(own);
        return (mills == own ? own : own & ~mills) & clickable;
    }
    // The winner that the end tests after a click announce, or Empty.
    int winner(PointSet blue, PointSet red, bool& tie) const
    {
        if (bits(blue) < 3)
            return Red;
        if (bits(red) < 3)
            return Blue;
        const PointSet empty = ~(blue | red);
        return judge((reach(blue) & empty) == 0, (reach(red) & empty) == 0, tie);
    }

    Outcome solveClass(std::size_t c, const std::atomic<bool>* stop);
    // Both sides to move, at `index` and the next.
    void firstRound(Work& w, std::uint32_t index, PointSet blue, PointSet red,
                    PointSet blueReach) const;
    void firstTurns(Work& w, std::uint32_t index, PointSet blue, PointSet red, PointSet blueReach,
                    PointSet redReach, int side) const;
    void untake(const Table& t, Work& w, PointSet blue, PointSet red, int side, bool lost,
                int turns) const;
};

namespace {

// A successor of the unresolved position at `index` has turned out lost (or won) for its side
// to move in `turns` turns.
void resolvePredecessor(Codes& values, bool& found, std::uint32_t index, bool lostThere, int turns)
{
    Code& v = values[index];
    if (v >= Resolved)
        return;
    if (lostThere) {
        v = codeOf(true, turns + 1);
        found = true;
    } else if (--v == 0) {
        v = codeOf(false, turns + 1);
        found = true;
    }
}

} // namespace

EndgameTables::Impl::Impl(const Topology& t) : topology(t)
{
    for (int p = 1; p <= PointCount; ++p) {
        if (t.hitAtCentre[p - 1] == p)
            clickable |= bitOf(p);
        for (PointSet rest = t.neighbours[p - 1]; rest != 0; rest &= rest - 1)
            cameFrom[first(rest)] |= bitOf(p);
    }
    for (int n = 0; n <= PointCount; ++n) {
        binom[n][0] = 1;
        for (int k = 1; k <= MaxStones; ++k)
            binom[n][k] = n == 0 ? 0 : binom[n - 1][k - 1] + binom[n - 1][k];
    }
    // Colex order: the first C(m, k) sets are exactly those within the lowest m points, which
    // lets the red sets beside a blue one use the same list.
    for (int k = 1; k <= MaxStones; ++k) {
        auto& list = subsets[k];
        list.resize(binom[PointCount][k]);
        for (PointSet s = (PointSet{1} << k) - 1; s <= AllPoints;) {
            list[rank(s)] = s;
            const PointSet low = lowest(s);
            const PointSet ripple = s + low;
            s = ripple | (((s ^ ripple) >> 2) / low);
        }
    }
    for (std::size_t c = 0; c < tables.size(); ++c) {
        Table& table = tables[c];
        table.blue = ClassStones[c][0];
        table.red = ClassStones[c][1];
        table.redSets = binom[PointCount - table.blue][table.red];
    }
}

// Values what the position's own turns decide at once, and counts the successors whose values
// the later rounds bring.
void EndgameTables::Impl::firstRound(Work& w, std::uint32_t index, PointSet blue, PointSet red,
                                     PointSet blueReach) const
{
    // The classes hold three stones a side at least, so only blocks end the game before a take.
    const PointSet occupied = blue | red;
    const PointSet redReach = reach(red);
    if (const int won = judge((blueReach & ~occupied) == 0, (redReach & ~occupied) == 0, w.tieSeen);
        won != Empty) {
        w.values[index] = codeOf(won == Blue, 0);
        w.values[index + 1] = codeOf(won == Red, 0);
        return;
    }
    firstTurns(w, index, blue, red, blueReach, redReach, Blue);
    firstTurns(w, index + 1, blue, red, blueReach, redReach, Red);
}

void EndgameTables::Impl::firstTurns(Work& w, std::uint32_t index, PointSet blue, PointSet red,
                                     PointSet blueReach, PointSet redReach, int side) const
{
    const PointSet occupied = blue | red;
    const PointSet mover = side == Blue ? blue : red;
    const PointSet other = side == Blue ? red : blue;
    const PointSet otherReach = side == Blue ? redReach : blueReach;
    const PointSet empty = AllPoints & ~occupied & clickable;
    bool anyTurn = false;
    int open = 0;
    for (PointSet from = mover & clickable; from != 0; from &= from - 1) {
        const PointSet restReach = reach(mover ^ lowest(from));
        for (PointSet to = topology.neighbours[first(from)] & empty; to != 0; to &= to - 1) {
            anyTurn = true;
            const PointSet moved = mover ^ lowest(from) ^ lowest(to);
            const PointSet free = ~(occupied ^ lowest(from) ^ lowest(to));
            const bool moverBlocked = ((restReach | topology.neighbours[first(to)]) & free) == 0;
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
            if (!inMill(moved, first(to))) {
                ++open;
                continue;
            }
            const PointSet victims = takeable(other);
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
void EndgameTables::Impl::untake(const Table& t, Work& w, PointSet blue, PointSet red, int side,
                                 bool lost, int turns) const
{
    const int mover = opponent(side);
    const PointSet moved = mover == Blue ? blue : red;
    const PointSet victim = side == Blue ? blue : red;
    const PointSet empty = AllPoints & ~(blue | red) & clickable;
    bool tie = false; // the first round has met every state met here
    for (PointSet at = moved & clickable & inMills(moved); at != 0; at &= at - 1) {
        for (PointSet from = cameFrom[first(at)] & empty; from != 0; from &= from - 1) {
            const PointSet before = moved ^ lowest(at) ^ lowest(from);
            for (PointSet taken = empty & ~lowest(from); taken != 0; taken &= taken - 1) {
                const PointSet full = victim | lowest(taken);
                if (!(takeable(full) & lowest(taken)))
                    continue;
                // A turn whose move already ended the game never came to the take.
                if ((side == Blue ? winner(full, moved, tie) : winner(moved, full, tie)) != Empty)
                    continue;
                const std::uint32_t p = mover == Blue ? indexIn(t, before, full, mover)
                                                      : indexIn(t, full, before, mover);
                resolvePredecessor(w.values, w.found, p, lost, turns);
            }
        }
    }
}

EndgameTables::Impl::Outcome EndgameTables::Impl::solveClass(std::size_t c,
                                                             const std::atomic<bool>* stop)
{
    Table& t = tables[c];
    const auto& blueSets = subsets[t.blue];
    const auto& redSets = subsets[t.red];
    const std::uint32_t block = 2 * t.redSets; // the positions of one blue set
    const auto blocks = static_cast<std::uint32_t>(blueSets.size());
    if (!work || work->c != c) {
        work = std::make_unique<Work>();
        work->c = c;
        work->values.size = block * blocks;
        work->values.data.reset(new Code[work->values.size]);
    }
    Work& w = *work;
    // Read between blocks and between entries of lists, each well under a millisecond of work.
    auto stopped = [stop] { return stop != nullptr && stop->load(std::memory_order_relaxed); };

    if (w.stage == Work::FirstRound) {
        for (std::uint32_t b = w.next; b < blocks; ++b) {
            if (stopped()) {
                w.next = b;
                return Outcome::Stopped;
            }
            const PointSet blue = blueSets[b];
            const Beside beside = besideOf(blue);
            const PointSet blueReach = reach(blue);
            for (std::uint32_t r = 0, index = b * block; r < t.redSets; ++r, index += 2)
                firstRound(w, index, blue, redAt(redSets[r], beside), blueReach);
        }
        w.stage = Work::Below;
        w.next = 0;
    }

    // The side that loses a stone by a take: blue from four against three, red from three
    // against four.
    const Table& lower = tables[0];
    const int victim = t.blue > t.red ? Blue : t.red > t.blue ? Red : Empty;
    if (w.stage == Work::Below) {
        const std::uint32_t parity = victim == Red ? 1 : 0;
        for (std::uint32_t i = std::max(w.next, parity); victim != Empty && i < lower.values.size;
             i += 2) {
            if ((i >> 1) % 65536 == 0 && stopped()) {
                w.next = i;
                return Outcome::Stopped;
            }
            const Code code = lower.values[i];
            if (code < Resolved || turnsOf(code) == 0)
                continue;
            if (w.below.size() <= static_cast<std::size_t>(turnsOf(code)))
                w.below.resize(turnsOf(code) + 1);
            w.below[turnsOf(code)].push_back(i);
        }
        w.stage = Work::Rounds;
        w.next = 0;
    }

    // Round by round, the positions resolved in the last round pass their values back to the
    // positions that lead to them. The scan goes blue set by blue set, so that the
    // predecessors of neighbouring positions lie near each other in memory.
    std::array<BlueStep, MaxStones * PointCount> steps;
    for (;; ++w.turns) {
        const int turns = w.turns;
        if (!w.roundOpen) {
            if (!w.found && turns >= static_cast<int>(w.below.size()))
                break;
            if (turns + 1 > MaxTurns)
                return Outcome::TooDeep;
            w.found = false;
            w.roundOpen = true;
            w.takesNow = false;
            w.next = 0;
        }
        const Code win = codeOf(true, turns);
        for (std::uint32_t b = w.next; !w.takesNow && b < blocks; ++b) {
            if (stopped()) {
                w.next = b;
                return Outcome::Stopped;
            }
            const std::uint32_t begin = b * block;
            const std::uint32_t end = begin + block;
            std::uint32_t i = nextWithTurns(w.values, begin, end, win);
            if (i == end)
                continue;
            const PointSet blue = blueSets[b];
            const Beside beside = besideOf(blue);
            // Blue's last move: from a point outside the blue set to one of its stones not in
            // a mill; whether that point was empty depends on red.
            std::size_t stepCount = 0;
            for (PointSet at = blue & clickable & ~inMills(blue); at != 0; at &= at - 1) {
                for (PointSet from = cameFrom[first(at)] & clickable & ~blue; from != 0;
                     from &= from - 1) {
                    const PointSet before = blue ^ lowest(at) ^ lowest(from);
                    steps[stepCount++] = {lowest(from), rank(before) * t.redSets, besideOf(before)};
                }
            }
            for (; i < end; i = nextWithTurns(w.values, i + 1, end, win)) {
                const PointSet red = redAt(redSets[(i - begin) >> 1], beside);
                const bool lost = !isWin(w.values[i]);
                if ((i & 1) == 0) {
                    // Blue to move: red moved last.
                    const PointSet empty = AllPoints & ~(blue | red) & clickable;
                    for (PointSet at = red & clickable & ~inMills(red); at != 0; at &= at - 1) {
                        for (PointSet from = cameFrom[first(at)] & empty; from != 0;
                             from &= from - 1) {
                            const PointSet before = red ^ lowest(at) ^ lowest(from);
                            const std::uint32_t p =
                                (b * t.redSets + rankRed(before, beside)) << 1 | 1;
                            resolvePredecessor(w.values, w.found, p, lost, turns);
                        }
                    }
                } else {
                    for (std::size_t s = 0; s < stepCount; ++s) {
                        if (steps[s].from & red)
                            continue;
                        const std::uint32_t p = (steps[s].base + rankRed(red, steps[s].beside))
                                                << 1;
                        resolvePredecessor(w.values, w.found, p, lost, turns);
                    }
                }
            }
        }
        if (!w.takesNow) {
            w.takesNow = true;
            w.next = 0;
        }
        if (turns < static_cast<int>(w.below.size())) {
            const auto& list = w.below[turns];
            Beside beside;
            PointSet lastBlue = 0;
            for (std::uint32_t k = w.next; k < list.size(); ++k) {
                // A take taken back has many ways to have happened: a few at a time.
                if (k % 64 == 0 && stopped()) {
                    w.next = k;
                    return Outcome::Stopped;
                }
                const std::uint32_t at = list[k] >> 1;
                const PointSet blue = subsets[lower.blue][at / lower.redSets];
                if (blue != lastBlue) {
                    beside = besideOf(blue);
                    lastBlue = blue;
                }
                const PointSet red = redAt(subsets[lower.red][at % lower.redSets], beside);
                untake(t, w, blue, red, list[k] & 1 ? Red : Blue, !isWin(lower.values[list[k]]),
                       turns);
            }
        }
        w.roundOpen = false;
    }
    t.values = std::move(w.values);
    t.tieSeen = w.tieSeen;
    work.reset();
    t.ready.store(true, std::memory_order_release);
    return Outcome::Solved;
}

EndgameTables::EndgameTables(const Topology& topology) : m_impl(std::make_unique<Impl>(topology)) {}

EndgameTables::~EndgameTables() = default;

bool EndgameTables::solve(const std::atomic<bool>* stop, int mostStones)
{
    auto& tables = m_impl->tables;
    for (std::size_t c = 0; c < tables.size(); ++c) {
        Impl::Table& t = tables[c];
        if (t.ready.load(std::memory_order_acquire) || t.beyondReach ||
            std::max(t.blue, t.red) > mostStones)
            continue;
        // Four against three is needed below three against four.
        if (c == ThreeFour && !tables[1].ready.load(std::memory_order_acquire))
            continue;
        // Unless a tie between blocked players went to blue somewhere, three against four is
        // four against three with the colours swapped.
        if (c == ThreeFour && !tables[0].tieSeen && !tables[1].tieSeen) {
            t.mirrored = true;
            t.ready.store(true, std::memory_order_release);
            continue;
        }
        if (stop != nullptr && stop->load(std::memory_order_relaxed))
            return false;
        switch (m_impl->solveClass(c, stop)) {
        case Impl::Outcome::Solved:
            break;
        case Impl::Outcome::Stopped:
            return false;
        case Impl::Outcome::TooDeep:
            t.beyondReach = true;
            m_impl->work.reset();
            break;
        }
    }
    return true;
}

bool EndgameTables::solved(int blueStones, int redStones) const
{
    const int c = classOf(blueStones, redStones);
    return c >= 0 && m_impl->tables[c].ready.load(std::memory_order_acquire);
}

EndgameValue EndgameTables::probe(PointSet blue, PointSet red, int sideToMove) const
{
    if ((blue & red) != 0 || ((blue | red) & ~AllPoints) != 0 ||
        (sideToMove != Blue && sideToMove != Red))
        return {};
    const int c = classOf(bits(blue), bits(red));
    if (c < 0)
        return {};
    const Impl::Table* t = &m_impl->tables[c];
    if (!t->ready.load(std::memory_order_acquire))
        return {};
    if (t->mirrored) {
        std::swap(blue, red);
        sideToMove = opponent(sideToMove);
        t = &m_impl->tables[1];
    }
    const Code code = t->values[m_impl->indexIn(*t, blue, red, sideToMove)];
    if (code < Resolved)
        return {EndgameValue::Draw, 0};
    return {isWin(code) ? EndgameValue::Win : EndgameValue::Loss, turnsOf(code)};
}

} // namespace mlyn
