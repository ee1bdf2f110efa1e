#include "endgametables.h"

#include "endgameclass.h"
#include "game.h"
#include "positionindex.h"
#include "retrogradesolver.h"
#include "symmetries.h"
#include "tablefile.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace mlyn {

namespace {

int opponent(int side) { return side == Blue ? Red : Blue; }

// Of the values a file keeps: another solver's, or another layout's, make the file foreign.
constexpr std::uint32_t TableVersion = 1;

// The board's shape as the tables see it: the same shape, the same tables.
std::uint64_t shapeOf(const Topology& t)
{
    std::uint64_t h = 0xcbf29ce484222325u;
    auto add = [&h](std::uint64_t v) {
        for (int i = 0; i < 8; ++i, v >>= 8)
            h = (h ^ (v & 0xff)) * 0x100000001b3u;
    };
    add(PointCount);
    for (int p = 0; p < PointCount; ++p) {
        add(t.neighbours[p]);
        add(t.row[p]);
        add(t.column[p]);
    }
    add(t.clickable);
    return h;
}

} // namespace

struct EndgameTables::Impl {
    Impl(const Topology& t, std::filesystem::path f, int threads)
        : topology(t), symmetries(topology), solver(topology, index, threads), folder(std::move(f)),
          shape(shapeOf(topology))
    {
        for (std::size_t c = 0; c < tables.size(); ++c) {
            tables[c].blue = ClassStones[c][0];
            tables[c].red = ClassStones[c][1];
        }
    }

    Topology topology;
    Symmetries symmetries;
    PositionIndex index;
    std::array<std::optional<BlueOrbits>, MaxEndgameStones + 1> orbits;
    std::array<EndgameClass, ClassStones.size()> tables;
    RetrogradeSolver solver;
    std::filesystem::path folder;
    std::uint64_t shape;
    std::array<bool, ClassStones.size()> looked{}; // in the folder

    // The blue orbits of a class, which the larger classes take time to list, when the class is
    // first wanted: by the thread that solves, before the class is ready, so that a probe that
    // sees it ready sees its index too.
    void prepare(EndgameClass& t)
    {
        if (t.index.orbits != nullptr)
            return;
        index.prepare(t.blue);
        index.prepare(t.red);
        if (!orbits[t.blue])
            orbits[t.blue].emplace(index, symmetries, t.blue);
        t.index = {.index = &index,
                   .symmetries = &symmetries,
                   .orbits = &*orbits[t.blue],
                   .red = t.red,
                   .redSets = index.binomial(PointCount - t.blue, t.red)};
    }

    // Solves class c, or reads it, or finds it unsolvable, when the classes below it are solved;
    // false when stopped.
    bool solve(std::size_t c, const std::atomic<bool>* stop)
    {
        EndgameClass& t = tables[c];
        if (t.ready.load(std::memory_order_acquire) || t.beyondReach)
            return true;
        // A class below not solved leaves this one unsolved too.
        const auto below = [&](int blue, int red) {
            const int l = classOf(blue, red);
            return l < 0 || tables[l].ready.load(std::memory_order_acquire);
        };
        if (!below(t.blue - 1, t.red) || !below(t.blue, t.red - 1))
            return true;
        // Unless a tie between blocked players went to blue somewhere, three against more is more
        // against three with the colours swapped.
        if (t.blue < t.red) {
            const EndgameClass& swapped = tables[classOf(t.red, t.blue)];
            if (!swapped.ready.load(std::memory_order_acquire))
                return true;
            if (!swapped.tieSeen) {
                t.mirrored = true;
                t.ready.store(true, std::memory_order_release);
                return true;
            }
        }
        prepare(t);
        if (read(c))
            return true;
        if (stop != nullptr && stop->load(std::memory_order_relaxed))
            return false;
        switch (solver.solve(c, tables, stop)) {
        case RetrogradeSolver::Outcome::Solved:
            keep(t);
            break;
        case RetrogradeSolver::Outcome::Stopped:
            return false;
        case RetrogradeSolver::Outcome::TooDeep:
            t.beyondReach = true;
            solver.drop();
            break;
        }
        return true;
    }

    // A class's file holds its values and then its flags.
    TableKey keyOf(const EndgameClass& t) const
    {
        return {.version = TableVersion,
                .shape = shape,
                .blue = t.blue,
                .red = t.red,
                .entries = std::uint64_t{t.index.entries()} + 1};
    }
    bool read(std::size_t c)
    {
        EndgameClass& t = tables[c];
        if (folder.empty() || std::exchange(looked[c], true))
            return false;
        auto values = readTable(folder, keyOf(t));
        if (!values)
            return false;
        t.tieSeen = values[t.index.entries()] != 0;
        t.values = {std::move(values), t.index.entries()};
        t.ready.store(true, std::memory_order_release);
        return true;
    }
    // A folder that cannot be written leaves the class in memory alone.
    void keep(const EndgameClass& t) const
    {
        if (folder.empty())
            return;
        t.values.data[t.index.entries()] = t.tieSeen ? 1 : 0;
        writeTable(folder, keyOf(t), {t.values.data.get(), t.index.entries() + std::size_t{1}});
    }
};

EndgameTables::EndgameTables(const Topology& topology, std::filesystem::path folder, int threads)
    : m_impl(std::make_unique<Impl>(topology, std::move(folder), threads))
{
}

EndgameTables::~EndgameTables() = default;

bool EndgameTables::solve(const std::atomic<bool>* stop, int mostStones)
{
    for (std::size_t c = 0; c < ClassStones.size(); ++c) {
        if (ClassStones[c][0] + ClassStones[c][1] <= mostStones && !m_impl->solve(c, stop))
            return false;
    }
    return true;
}

bool EndgameTables::solveClass(int blueStones, int redStones, const std::atomic<bool>* stop)
{
    const int last = classOf(blueStones, redStones);
    for (int c = 0; c <= last; ++c) {
        if (!m_impl->solve(static_cast<std::size_t>(c), stop))
            return false;
    }
    return last >= 0;
}

std::vector<std::array<int, 2>> EndgameTables::classes(int stones)
{
    std::vector<std::array<int, 2>> list;
    for (const auto& stonesOf : ClassStones) {
        if (stonesOf[0] + stonesOf[1] == stones)
            list.push_back(stonesOf);
    }
    return list;
}

std::uint64_t EndgameTables::entries(int blueStones, int redStones)
{
    const int c = classOf(blueStones, redStones);
    if (c < 0)
        return 0;
    EndgameClass& t = m_impl->tables[c];
    m_impl->prepare(t);
    return t.entries();
}

bool EndgameTables::solved(int blueStones, int redStones) const
{
    const int c = classOf(blueStones, redStones);
    return c >= 0 && m_impl->tables[c].ready.load(std::memory_order_acquire);
}

EndgameTables::Figures EndgameTables::figures(int blueStones, int redStones) const
{
    Figures f;
    int c = classOf(blueStones, redStones);
    if (c < 0 || !m_impl->tables[c].ready.load(std::memory_order_acquire))
        return f;
    if (m_impl->tables[c].mirrored)
        c = classOf(redStones, blueStones);
    const EndgameClass& t = m_impl->tables[c];
    const BlueOrbits& orbits = *t.index.orbits;
    const auto& redSets = m_impl->index.sets(t.red);
    for (std::uint32_t b = 0; b < orbits.size(); ++b) {
        const Beside beside = besideOf(orbits.first(b));
        for (std::uint32_t r = 0; r < t.index.redSets; ++r) {
            const PointSet red = PositionIndex::redAt(redSets[r], beside);
            if (t.index.firstRed(b, red) != red)
                continue;
            for (std::uint32_t i = (b * t.index.redSets + r) << 1, end = i + 2; i < end; ++i) {
                const Code code = t.code(i);
                f.checksum = (f.checksum ^ code) * 0x100000001b3u;
                ++f.positions;
                if (code < Resolved) {
                    ++f.draws;
                } else if (isWin(code)) {
                    ++f.wins;
                    f.longestWin = std::max(f.longestWin, turnsOf(code));
                } else {
                    ++f.losses;
                }
            }
        }
    }
    return f;
}

EndgameValue EndgameTables::probe(PointSet blue, PointSet red, int sideToMove) const
{
    if ((blue & red) != 0 || ((blue | red) & ~AllPoints) != 0 ||
        (sideToMove != Blue && sideToMove != Red))
        return {};
    const int c = classOf(bitCount(blue), bitCount(red));
    if (c < 0)
        return {};
    const EndgameClass* t = &m_impl->tables[c];
    if (!t->ready.load(std::memory_order_acquire))
        return {};
    if (t->mirrored) {
        t = &m_impl->tables[classOf(t->red, t->blue)];
        std::swap(blue, red);
        sideToMove = opponent(sideToMove);
    }
    const Code code = t->values[t->index.entryOf(blue, red, sideToMove)];
    if (code < Resolved)
        return {EndgameValue::Draw, 0};
    return {isWin(code) ? EndgameValue::Win : EndgameValue::Loss, turnsOf(code)};
}

} // namespace mlyn
