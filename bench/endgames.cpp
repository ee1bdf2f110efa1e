// Builds the endgame tables of the standard board and prints, class by class and in all, the
// figures beside their goals: every class built within two minutes on this machine, the tables
// within 200 MB on disk and the build within 400 MB of memory, a probe within a microsecond.
//
//   mlyn_endgames [--folder DIR]   keeps the tables in DIR (default: a new temporary folder,
//                                  removed at the end); what DIR holds already is read, not built
#include "board.h"
#include "endgame/endgameclass.h"
#include "endgame/endgametables.h"
#include "game.h"
#include "texttable.h"
#include "topology.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdlib.h>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace mlyn;
using Clock = std::chrono::steady_clock;

constexpr double GoalSeconds = 120;
constexpr double GoalDiskMegabytes = 200;
constexpr double GoalMemoryMegabytes = 400;
constexpr double GoalProbeNanoseconds = 1000;

std::string fixed(double v, int digits)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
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
    if (argc == 3 && !std::strcmp(argv[1], "--folder")) {
        folder = argv[2];
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--folder DIR]\n", argv[0]);
        return 2;
    } else {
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
    EndgameTables tables(topology, folder);
    std::vector<std::vector<std::string>> rows{
        {"class", "positions kept", "built in s", "longest win", "wins", "losses", "draws"}};
    const auto begin = Clock::now();
    // A class is built with those of as many stones: the time goes to the first of them.
    double seconds = 0;
    for (const auto& [blue, red] : ClassStones) {
        if (!tables.solved(blue, red)) {
            const auto start = Clock::now();
            tables.solve(nullptr, blue + red);
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
        const EndgameTables::Figures f = tables.figures(blue, red);
        rows.push_back({std::to_string(blue) + " v " + std::to_string(red),
                        std::to_string(f.positions), fixed(seconds, 1),
                        std::to_string(f.longestWin), std::to_string(f.wins),
                        std::to_string(f.losses), std::to_string(f.draws)});
        seconds = 0;
    }
    const double total = std::chrono::duration<double>(Clock::now() - begin).count();
    const double buildPeak = peakMegabytes();
    bench::printTable(rows);
    std::printf("A class is built with the others of as many stones on the board; the time stands "
                "at the first.\n");

    // Probes of random positions of every class, to time one.
    std::mt19937_64 random(20261217);
    struct Probe {
        PointSet blue, red;
        int side;
    };
    std::vector<Probe> probes;
    for (int i = 0; i < 1 << 20; ++i) {
        const auto& [b, r] = ClassStones[i % ClassStones.size()];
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
    again.solve();
    const double readSeconds = std::chrono::duration<double>(Clock::now() - readStart).count();
    // Read back, the tables are their files mapped, read in place.
    const double mappedProbeNs = probeNanoseconds(again);
    if (temporary)
        fs::remove_all(folder);

    std::printf("\n");
    bench::printTable(
        {{"figure", "measured", "goal"},
         {"all classes built, s", fixed(total, 1), fixed(GoalSeconds, 0)},
         {"on disk, MB", fixed(bytes / 1e6, 1), fixed(GoalDiskMegabytes, 0)},
         {"all classes read back, s", fixed(readSeconds, 2), "-"},
         {"memory while building, MB", fixed(buildPeak, 0), fixed(GoalMemoryMegabytes, 0)},
         {"probe, ns", fixed(probeNs, 0), fixed(GoalProbeNanoseconds, 0)},
         {"probe of the files mapped, ns", fixed(mappedProbeNs, 0),
          fixed(GoalProbeNanoseconds, 0)}});
    return sum == 42 ? 1 : 0;
}
