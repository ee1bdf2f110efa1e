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

    Impl(const Topology& t, std::filesystem::path f)
        : topology(t), symmetries(topology), solver(topology, index), folder(std::move(f)),
          shape(shapeOf(topology))
    {
        for (int k = 3; k <= MaxEndgameStones; ++k)
            orbits[k].emplace(index, symmetries, k);
        for (std::size_t c = 0; c < tables.size(); ++c) {
            EndgameClass& table = tables[c];
            table.blue = ClassStones[c][0];
            table.red = ClassStones[c][1];
            table.index = {.index = &index,
                           .symmetries = &symmetries,
                           .orbits = &*orbits[table.blue],
                           .red = table.red,
                           .redSets = index.binomial(PointCount - table.blue, table.red)};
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

    TableKey keyOf(const EndgameClass& t) const
    {
        return {.version = TableVersion,
                .shape = shape,
                .blue = t.blue,
                .red = t.red,
                .entries = t.index.entries()};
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
    // The classes the solver reads below class t, in memory: this solver reads their codes
    // directly rather than through EndgameClass::code. The copies of other classes, whose
    // files serve the probes, are dropped.
    void holdBelow(const EndgameClass& t)
    {
        std::array<int, 2> below{-1, -1};
        for (int k = 0; const auto [blue, red] :
                        {std::array{t.blue - 1, t.red}, std::array{t.blue, t.red - 1}}) {
            const int l = classOf(blue, red);
            below[k++] = l < 0 || !tables[l].mirrored ? l : classOf(red, blue);
        }
        for (std::size_t c = 0; c < tables.size(); ++c) {
            EndgameClass& lower = tables[c];
            if (!lower.file)
                continue;
            if (std::find(below.begin(), below.end(), int(c)) == below.end()) {
                lower.values = {};
            } else if (!lower.values.data) {
                lower.values.size = lower.index.entries();
                lower.values.data = std::make_unique_for_overwrite<Code[]>(lower.values.size);
                for (std::uint32_t i = 0; i < lower.values.size; ++i)
                    lower.values[i] = lower.file.code(i);
            }
        }
    }
    void dropCopies()
    {
        for (EndgameClass& t : tables) {
            if (t.file)
                t.values = {};
        }
    }
    std::vector<Missing> missing(int mostStones) const
    {
        std::vector<Missing> result;
        for (const EndgameClass& t : tables) {
            if (!t.ready.load(std::memory_order_acquire) && !t.beyondReach &&
                t.blue + t.red <= mostStones && !mirrors(t))
                result.push_back({t.blue, t.red, t.index.entries(), t.blue < t.red});
        }
        return result;
    }
    // Whether the folder has room for the classes missing of at most `mostStones`, each at two
    // bytes a value, with Spare left over.
    bool roomFor(int mostStones) const
    {
        if (folder.empty())
            return true;
        std::uint64_t needed = 0;
        for (const Missing& m : missing(mostStones))
            needed += tableBytes(m.entries, 2);
        return needed == 0 || freeSpace(folder) >= needed + Spare;
    }
};

EndgameTables::EndgameTables(const Topology& topology, std::filesystem::path folder)
    : m_impl(std::make_unique<Impl>(topology, std::move(folder)))
{
}

EndgameTables::~EndgameTables() = default;

bool EndgameTables::solve(const std::atomic<bool>* stop, int mostStones)
{
    Impl& impl = *m_impl;
    auto& tables = impl.tables;
    impl.readFolder();
    // A build that would fill the disk is not begun; the classes of the folder still serve.
    if (!impl.roomFor(mostStones))
        return true;
    const auto dropCopies = [&impl](bool finished) {
        impl.dropCopies();
        return finished;
    };
    for (std::size_t c = 0; c < tables.size(); ++c) {
        EndgameClass& t = tables[c];
        if (t.ready.load(std::memory_order_acquire) || t.beyondReach || t.blue + t.red > mostStones)
            continue;
        // A class below not solved leaves this one unsolved too.
        const auto below = [&](int blue, int red) {
            const int l = classOf(blue, red);
            return l < 0 || tables[l].ready.load(std::memory_order_acquire);
        };
        if (!below(t.blue - 1, t.red) || !below(t.blue, t.red - 1))
            continue;
        if (t.blue < t.red) {
            if (!tables[classOf(t.red, t.blue)].ready.load(std::memory_order_acquire))
                continue;
            if (impl.mirrors(t)) {
                t.mirrored = true;
                t.ready.store(true, std::memory_order_release);
                impl.progress.end(t.blue, t.red);
                continue;
            }
        }
        if (stop != nullptr && stop->load(std::memory_order_relaxed))
            return dropCopies(false);
        impl.progress.begin(t.blue, t.red);
        impl.holdBelow(t);
        switch (impl.solver.solve(c, tables, stop)) {
        case RetrogradeSolver::Outcome::Solved:
            impl.keep(t);
            impl.progress.end(t.blue, t.red);
            break;
        case RetrogradeSolver::Outcome::Stopped:
            return dropCopies(false);
        case RetrogradeSolver::Outcome::TooDeep:
            t.beyondReach = true;
            impl.solver.drop();
            impl.progress.end(t.blue, t.red);
            break;
        }
    }
    return dropCopies(true);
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
