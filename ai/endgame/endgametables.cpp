#include "endgametables.h"

#include "endgameclass.h"
#include "game.h"
#include "positionindex.h"
#include "retrogradesolver.h"
#include "symmetries.h"
#include "tablefile.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>

#include <sched.h>
#include <sys/statvfs.h>

namespace mlyn {

namespace {

int opponent(int side) { return side == Blue ? Red : Blue; }

// Of the values a file keeps: another solver's make the file foreign.
constexpr std::uint32_t TableVersion = 1;
// The flag of a class's file: some position of the class or below left both players blocked.
constexpr std::uint8_t TieSeenFlag = 1;
// What a build leaves free on the folder's disk at least.
constexpr std::uint64_t Spare = std::uint64_t{64} << 20;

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

SolveProgress::Counters* SolveProgress::at(int blue, int red)
{
    return blue < 0 || blue > MostStones || red < 0 || red > MostStones ? nullptr
                                                                        : &m_classes[blue][red];
}

const SolveProgress::Counters* SolveProgress::at(int blue, int red) const
{
    return const_cast<SolveProgress*>(this)->at(blue, red);
}

SolveProgress::Class SolveProgress::of(int blue, int red) const
{
    const Counters* c = at(blue, red);
    if (c == nullptr)
        return {};
    const int state = c->state.load(std::memory_order_relaxed);
    return {.started = state >= 1,
            .finished = state == 2,
            .done = c->done.load(std::memory_order_relaxed),
            .total = c->total.load(std::memory_order_relaxed)};
}

void SolveProgress::begin(int blue, int red)
{
    if (Counters* c = at(blue, red)) {
        c->done.store(0, std::memory_order_relaxed);
        c->total.store(0, std::memory_order_relaxed);
        c->state.store(1, std::memory_order_relaxed);
    }
}

void SolveProgress::grow(int blue, int red, std::uint64_t units)
{
    if (Counters* c = at(blue, red))
        c->total.fetch_add(units, std::memory_order_relaxed);
}

void SolveProgress::advance(int blue, int red, std::uint64_t units)
{
    if (Counters* c = at(blue, red))
        c->done.fetch_add(units, std::memory_order_relaxed);
}

void SolveProgress::end(int blue, int red)
{
    if (Counters* c = at(blue, red))
        c->state.store(2, std::memory_order_relaxed);
}

int builtEndgameStones()
{
    constexpr int Most = 10;
    const char* named = std::getenv("MLYN_ENDGAME_STONES");
    if (named == nullptr)
        return Most;
    int stones = 0;
    const char* end = named + std::strlen(named);
    const auto [at, fault] = std::from_chars(named, end, stones);
    return fault == std::errc{} && at == end && stones >= 6 && stones < Most ? stones : Most;
}

int solverThreads()
{
    // The cores this process may run on, which `taskset` limits, rather than the machine's.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::uint64_t freeDiskSpace(const std::filesystem::path& folder)
{
    std::filesystem::path at = folder;
    std::error_code ec;
    while (!at.empty() && !std::filesystem::exists(at, ec)) {
        if (at == at.parent_path())
            return 0;
        at = at.parent_path();
    }
    struct statvfs vfs {};
    if (at.empty() || ::statvfs(at.c_str(), &vfs) != 0)
        return 0;
    return std::uint64_t{vfs.f_bavail} * vfs.f_frsize;
}

struct EndgameTables::Impl {
    using Missing = EndgameTables::Missing;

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

    SolveProgress progress;
    bool releaseOnceKept = false;
    FreeSpace freeSpace = freeDiskSpace;
    bool folderRead = false;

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

    // Solves class c, or finds it a mirror or unsolvable, when the classes below it are solved;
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
        if (t.blue < t.red) {
            if (!tables[classOf(t.red, t.blue)].ready.load(std::memory_order_acquire))
                return true;
            if (mirrors(t)) {
                t.mirrored = true;
                t.ready.store(true, std::memory_order_release);
                progress.end(t.blue, t.red);
                return true;
            }
        }
        prepare(t);
        if (stop != nullptr && stop->load(std::memory_order_relaxed))
            return false;
        progress.begin(t.blue, t.red);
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
        progress.end(t.blue, t.red);
        return true;
    }

    // Of a class prepared: its entries are in the key. The file's name is not.
    TableKey keyOf(const EndgameClass& t) const
    {
        return {.version = TableVersion,
                .shape = shape,
                .blue = t.blue,
                .red = t.red,
                .entries = t.index.orbits != nullptr ? t.index.entries() : 0};
    }
    // Three against more is more against three with the colours swapped, unless a tie between
    // blocked players went to blue somewhere.
    bool mirrors(const EndgameClass& t) const
    {
        if (t.blue >= t.red)
            return false;
        const EndgameClass& swapped = tables[classOf(t.red, t.blue)];
        return swapped.ready.load(std::memory_order_acquire) && !swapped.tieSeen;
    }
    bool read(EndgameClass& t)
    {
        if (folder.empty())
            return false;
        // Listing the blue sets of a class costs more than asking for its file.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(folder / tableFileName(keyOf(t)), ec))
            return false;
        prepare(t);
        MappedTable file = mapTable(folder, keyOf(t));
        if (!file)
            return false;
        t.tieSeen = (file.flags() & TieSeenFlag) != 0;
        t.file = std::move(file);
        t.ready.store(true, std::memory_order_release);
        return true;
    }
    // Every whole class the folder holds, whoever built it and however many its stones; and
    // the temporaries of writers gone away, once.
    void readFolder()
    {
        if (std::exchange(folderRead, true) || folder.empty())
            return;
        removeStaleTemporaries(folder);
        for (EndgameClass& t : tables) {
            if (t.ready.load(std::memory_order_acquire))
                continue;
            if (mirrors(t)) {
                t.mirrored = true;
                t.ready.store(true, std::memory_order_release);
            } else {
                read(t);
            }
        }
    }
    // A folder that cannot be written leaves the class in memory alone.
    void keep(EndgameClass& t) const
    {
        if (folder.empty())
            return;
        const TableKey key = keyOf(t);
        const std::uint8_t flags = t.tieSeen ? TieSeenFlag : 0;
        if (!writeTable(folder, key, {t.values.data.get(), t.values.size}, flags) ||
            !releaseOnceKept)
            return;
        if (MappedTable file = mapTable(folder, key)) {
            t.file = std::move(file);
            t.values = {};
        }
    }
    std::vector<Missing> missing(int mostStones)
    {
        std::vector<Missing> result;
        for (EndgameClass& t : tables) {
            if (!t.ready.load(std::memory_order_acquire) && !t.beyondReach &&
                t.blue + t.red <= mostStones && !mirrors(t)) {
                prepare(t);
                result.push_back({t.blue, t.red, t.index.entries(), t.blue < t.red});
            }
        }
        return result;
    }
    // Whether the folder has room for the classes missing of at most `mostStones`, each at two
    // bytes a value, with Spare left over.
    bool roomFor(int mostStones)
    {
        if (folder.empty())
            return true;
        std::uint64_t needed = 0;
        for (const Missing& m : missing(mostStones))
            needed += tableBytes(m.entries, 2);
        return needed == 0 || freeSpace(folder) >= needed + Spare;
    }
};

EndgameTables::EndgameTables(const Topology& topology, std::filesystem::path folder, int threads)
    : m_impl(std::make_unique<Impl>(topology, std::move(folder), threads))
{
}

EndgameTables::~EndgameTables() = default;

bool EndgameTables::solve(const std::atomic<bool>* stop, int mostStones)
{
    Impl& impl = *m_impl;
    impl.readFolder();
    // A build that would fill the disk is not begun; the classes of the folder still serve.
    if (!impl.roomFor(mostStones))
        return true;
    for (std::size_t c = 0; c < ClassStones.size(); ++c) {
        if (ClassStones[c][0] + ClassStones[c][1] <= mostStones && !impl.solve(c, stop))
            return false;
    }
    return true;
}

std::vector<EndgameTables::Missing> EndgameTables::missing(int mostStones)
{
    m_impl->readFolder();
    return m_impl->missing(mostStones);
}

const SolveProgress& EndgameTables::progress() const { return m_impl->progress; }

void EndgameTables::releaseOnceKept() { m_impl->releaseOnceKept = true; }

void EndgameTables::measureFreeSpaceWith(FreeSpace freeSpace)
{
    m_impl->freeSpace = std::move(freeSpace);
}

bool EndgameTables::solveClass(int blueStones, int redStones, const std::atomic<bool>* stop)
{
    const int last = classOf(blueStones, redStones);
    m_impl->readFolder();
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
    const Code code = t->code(t->index.entryOf(blue, red, sideToMove));
    if (code < Resolved)
        return {EndgameValue::Draw, 0};
    return {isWin(code) ? EndgameValue::Win : EndgameValue::Loss, turnsOf(code)};
}

} // namespace mlyn
