// Builds the endgame tables of the standard board and prints, class by class and in all, the
// figures beside their goals: every class of ten stones built within 90 s on two cores, the
// tables within 300 MB on disk and the build within 1.5 GB of memory, a probe within a
// microsecond, the classes of eight stones no slower than before the solver took more threads.
//
//   mlyn_endgames [--folder DIR] [--threads N] [--stones N]
//     --folder DIR   keeps the tables in DIR (default: a new temporary folder, removed at the
//                    end); what DIR holds already is read, not built
//     --threads N    solves on N threads (default: as many as the process may run on, which
//                    `taskset -c 0,1` makes two)
//     --stones N     builds the classes of at most N stones on the board (default 10)
#include "board.h"
#include "endgame/endgameclass.h"
#include "endgame/endgametables.h"
#include "game.h"
#include "texttable.h"
#include "topology.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <sched.h>
#include <stdlib.h>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace mlyn;
using Clock = std::chrono::steady_clock;

constexpr double GoalSeconds = 90;
constexpr double GoalDiskMegabytes = 300;
constexpr double GoalMemoryMegabytes = 1500;
constexpr double GoalProbeNanoseconds = 1000;
// The classes of eight stones on one core before the rounds were shared among threads: the best
// of five runs on this machine (an AMD EPYC of 15 cores, shared with other work, which makes a
// run vary by a quarter), against 4.2 after.
constexpr double EightStonesBeforeSeconds = 4.3;

int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    return std::max(1, CPU_COUNT(&set));
}

std::string fixed(double v, int digits)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

std::string hex(std::uint64_t v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// A random set of k points outside `taken`.
PointSet randomSet(std::mt19937_64& random, int k, PointSet taken)
{
    PointSet s = 0;
    while (bitCount(s) < k) {
        const PointSet p = PointSet{1} << (random() % PointCount);
        if (!(p & taken))
            s |= p;
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    fs::path folder;
    bool temporary = false;
    int threads = usableCores();
    int stones = 10;
    for (int i = 1; i < argc; ++i) {
        if (i + 1 < argc && !std::strcmp(argv[i], "--folder")) {
            folder = argv[++i];
        } else if (i + 1 < argc && !std::strcmp(argv[i], "--threads")) {
            threads = std::atoi(argv[++i]);
        } else if (i + 1 < argc && !std::strcmp(argv[i], "--stones")) {
            stones = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--folder DIR] [--threads N] [--stones N]\n", argv[0]);
            return 2;
        }
    }
    if (folder.empty()) {
        char name[] = "/tmp/mlyn-endgames-XXXXXX";
        if (mkdtemp(name) == nullptr) {
            std::perror("mkdtemp");
            return 1;
        }
        folder = name;
        temporary = true;
    }
    const Board board = loadBoard(MLYN_BOARD_FILE);
    const Topology topology = topologyOf(board);
    EndgameTables tables(topology, folder, threads);
    std::printf("%d threads, classes of at most %d stones\n\n", threads, stones);
    std::vector<std::vector<std::string>> rows{{"class", "positions kept", "built in s",
                                                "positions/s", "longest win", "wins", "losses",
                                                "draws", "checksum"}};
    std::vector<std::array<int, 2>> classes;
    const auto begin = Clock::now();
    double eightStones = 0;
    int longestWin = 0;
    for (const auto& [blue, red] : ClassStones) {
        if (blue + red > stones)
            break;
        classes.push_back({blue, red});
        // One class at a time, so that each has its own time: a class read from its mirror
        // takes none.
        const auto start = Clock::now();
        tables.solveClass(blue, red);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (blue + red <= 8)
            eightStones = std::chrono::duration<double>(Clock::now() - begin).count();
        const EndgameTables::Figures f = tables.figures(blue, red);
        longestWin = std::max(longestWin, f.longestWin);
        rows.push_back({std::to_string(blue) + " v " + std::to_string(red),
                        std::to_string(f.positions), fixed(seconds, 1),
                        seconds >= 0.05 ? fixed(f.positions / seconds / 1e6, 1) + " M" : "-",
                        std::to_string(f.longestWin), std::to_string(f.wins),
                        std::to_string(f.losses), std::to_string(f.draws), hex(f.checksum)});
    }
    const double total = std::chrono::duration<double>(Clock::now() - begin).count();
    const double buildPeak = peakMegabytes();
    bench::printTable(rows);
    std::printf("A class with its colours swapped is read from its mirror, unless a tie between "
                "blocked players was met, and takes no time.\n");

    // Probes of random positions of every class, to time one.
    std::mt19937_64 random(20261217);
    struct Probe {
        PointSet blue, red;
        int side;
    };
    std::vector<Probe> probes;
    for (int i = 0; i < 1 << 20; ++i) {
        const auto& [b, r] = classes[i % classes.size()];
        const PointSet blue = randomSet(random, b, 0);
        probes.push_back({blue, randomSet(random, r, blue), i % 2 ? Red : Blue});
    }
    long sum = 0;
    const auto probeNanoseconds = [&](const EndgameTables& t) {
        const auto start = Clock::now();
        for (const Probe& p : probes)
            sum += t.probe(p.blue, p.red, p.side).turns;
        return std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
               static_cast<double>(probes.size());
    };
    const double probeNs = probeNanoseconds(tables);

    // The tables kept: their size, and the time a later start takes to read them all.
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        bytes += entry.is_regular_file() ? entry.file_size() : 0;
    const auto readStart = Clock::now();
    EndgameTables again(topology, folder);
    again.solve(nullptr, stones);
    const double readSeconds = std::chrono::duration<double>(Clock::now() - readStart).count();
    // Read back, the tables are their files mapped, read in place.
    const double mappedProbeNs = probeNanoseconds(again);
    if (temporary)
        fs::remove_all(folder);

    std::printf("\n");
    bench::printTable(
        {{"figure", "measured", "goal"},
         {"all classes built, s", fixed(total, 1), stones == 10 ? fixed(GoalSeconds, 0) : "-"},
         {"classes of 8 stones built, s", fixed(eightStones, 1),
          threads == 1 ? fixed(EightStonesBeforeSeconds, 1) + " (before)" : "-"},
         {"on disk, MB", fixed(bytes / 1e6, 1), fixed(GoalDiskMegabytes, 0)},
         {"all classes read back, s", fixed(readSeconds, 2), "-"},
         {"memory while building, MB", fixed(buildPeak, 0), fixed(GoalMemoryMegabytes, 0)},
         {"probe, ns", fixed(probeNs, 0), fixed(GoalProbeNanoseconds, 0)},
         {"probe of the files mapped, ns", fixed(mappedProbeNs, 0),
          fixed(GoalProbeNanoseconds, 0)},
         // Within it, a table's win holds from any count of turns without a mill that leaves it
         // room (see trustedEndgameValue); longer, a fresh count would not cover it.
         {"longest win of any class, turns", std::to_string(longestWin),
          "< " + std::to_string(TurnsWithoutMill) + " (the draw without a mill)"}});
    return sum == 42 ? 1 : 0;
}
