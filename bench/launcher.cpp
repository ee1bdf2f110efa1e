// Runs every benchmark and prints one table. Deliberately free of Qt: a child's peak memory as
// the kernel reports it to wait4 starts from the memory of the process that forked it, so the
// launcher must stay small for the start-up figures to be the programs' own.
#include "texttable.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Run {
    double milliseconds;
    double megabytes; // peak resident set
};

double now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

fs::path scratch; // the working folder of the children, removed on the way out

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "mlyn_bench: %s\n", what.c_str());
    if (!scratch.empty())
        fs::remove_all(scratch);
    std::exit(EXIT_FAILURE);
}

// Runs program in the scratch folder and returns its wall time from fork to exit and its peak
// memory. Its output goes to /dev/null, or into *output when that is given.
Run runChild(const std::string& program, const std::vector<std::string>& args,
             std::string* output = nullptr)
{
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pipeFds[2] = {-1, -1};
    if (output && pipe(pipeFds) != 0)
        fail(std::string("pipe: ") + std::strerror(errno));

    const double begin = now();
    const pid_t pid = fork();
    if (pid < 0)
        fail(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        if (chdir(scratch.c_str()) != 0)
            _exit(126);
        const int to = output ? pipeFds[1] : open("/dev/null", O_WRONLY);
        dup2(to, STDOUT_FILENO);
        dup2(to, STDERR_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    if (output) {
        close(pipeFds[1]);
        char buffer[4096];
        for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            output->append(buffer, std::size_t(n));
        close(pipeFds[0]);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        fail(std::string("wait4: ") + std::strerror(errno));
    const double end = now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(program + " did not finish cleanly (wait status " + std::to_string(status) + ")" +
             (output ? ":\n" + *output : std::string()));
    return {end - begin, double(usage.ru_maxrss) / 1024.0};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string format(double value, const char* unit, int decimals = 1)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f %s", decimals, value, unit);
    return text;
}

struct Row {
    std::string figure, median, mean, empty, ratio, instructions, goal;
    bool meets;
    bool hasGoal = true;
};

void printTable(const std::vector<Row>& rows)
{
    const char* header[] = {"Figure",       "mlyn median", "mlyn mean",
                            "Empty window", "mlyn/empty",  "Instructions, mlyn / empty",
                            "Goal",         "Meets"};
    std::vector<std::vector<std::string>> cells{{std::begin(header), std::end(header)}};
    for (const Row& r : rows)
        cells.push_back({r.figure, r.median, r.mean, r.empty, r.ratio, r.instructions, r.goal,
                         r.hasGoal ? (r.meets ? "yes" : "NO") : "-"});
    bench::printTable(cells);
}

// The full path of a program on PATH, or "" when there is none.
std::string onPath(const char* name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// The instructions a program runs from exec until it leaves at its first paint, as callgrind
// counts them in all its threads. Unlike wall time, the count does not move with the load of a
// shared machine.
double instructions(const std::string& valgrind, const std::string& program,
                    const std::vector<std::string>& args)
{
    std::vector<std::string> all{"--tool=callgrind", "--callgrind-out-file=/dev/null", program};
    all.insert(all.end(), args.begin(), args.end());
    std::string output;
    runChild(valgrind, all, &output);
    const std::string key = "Collected : ";
    const std::size_t at = output.rfind(key);
    if (at == std::string::npos)
        fail("no instruction count from callgrind for " + program + ":\n" + output);
    return std::strtod(output.c_str() + at + key.size(), nullptr);
}

int intOption(int argc, char* argv[], const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    return fallback;
}

// One of the start-up programs and what its runs measured.
struct Program {
    const char* path;
    std::vector<std::string> args;
    std::vector<double> time, memory;
};

constexpr int ProgramCount = 3;
using Programs = std::array<Program, ProgramCount>; // the game, an empty window, one of its size

void measureStartUp(Programs& programs, int runs)
{
    std::printf("Start-up: %d runs of each program, taking turns, after one unmeasured run each\n",
                runs);
    std::fflush(stdout);
    for (const Program& p : programs)
        runChild(p.path, p.args);
    for (int i = 0; i < runs; ++i) {
        // Taking turns, and changing who goes first, spreads any drift of the machine evenly.
        for (int k = 0; k < ProgramCount; ++k) {
            Program& p = programs[std::size_t((i + k) % ProgramCount)];
            const Run r = runChild(p.path, p.args);
            p.time.push_back(r.milliseconds);
            p.memory.push_back(r.megabytes);
        }
    }
}

std::array<double, ProgramCount> countInstructions(const Programs& programs)
{
    const std::string valgrind = onPath("valgrind");
    if (valgrind.empty())
        fail("valgrind is missing: run scripts/bench, which installs it");
    std::printf("Start-up instructions: each program once under callgrind\n");
    std::fflush(stdout);
    std::array<double, ProgramCount> counted{};
    for (std::size_t k = 0; k < programs.size(); ++k)
        counted[k] = instructions(valgrind, programs[k].path, programs[k].args);
    return counted;
}

struct Measured {
    double median = -1, mean = -1;
    long count = 0;
};

// The figures of the clicks and New games, by the names the play benchmark prints them under.
std::map<std::string, Measured> measurePlay(int coreClicks, int windowClicks, int newGames)
{
    std::printf("Clicks and New game: %d clicks on the core, %d through the window, %d New games\n",
                coreClicks, windowClicks, newGames);
    std::fflush(stdout);
    std::string output;
    runChild(PLAY_BENCH,
             {"--core-clicks", std::to_string(coreClicks), "--window-clicks",
              std::to_string(windowClicks), "--new-games", std::to_string(newGames)},
             &output);
    std::map<std::string, Measured> play;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name;
        Measured m;
        fields >> name >> m.median >> m.mean >> m.count;
        play[name] = m;
    }
    for (const char* name :
         {"core_click", "window_click", "window_click_painted", "new_game", "new_game_repaint",
          "keep_game"})
        if (!play.count(name))
            fail(std::string("no figure for ") + name + " in:\n" + output);
    return play;
}

void report(const Programs& programs, const std::array<double, ProgramCount>& counted,
            std::map<std::string, Measured>& play)
{
    const Program& game = programs[0];
    const Program& empty = programs[1];
    const Program& emptySized = programs[2];
    const double startMlyn = median(game.time), startEmpty = median(empty.time);
    const double memMlyn = median(game.memory), memEmpty = median(empty.memory);
    const double startSized = median(emptySized.time), memSized = median(emptySized.memory);
    const double startRatio = startMlyn / startEmpty, memRatio = memMlyn / memEmpty;
    const Measured core = play["core_click"], window = play["window_click"];
    const Measured painted = play["window_click_painted"];
    const Measured newGame = play["new_game"], repaint = play["new_game_repaint"];
    const Measured kept = play["keep_game"];
    auto ratio = [](double r) { return format(r, "x", 2); };

    const double instrRatio = counted[0] / counted[1];
    const auto counts = [&](int against) {
        return format(counted[0] / 1e6, "M", 2) + " / " + format(counted[against] / 1e6, "M", 2) +
               " = " + ratio(counted[0] / counted[against]);
    };

    // The start-up's goal is in instructions: its time is shown, but moves with the machine's load.
    std::vector<Row> rows{
        {"Start-up to first paint", format(startMlyn, "ms"), "-", format(startEmpty, "ms"),
         ratio(startRatio), counts(1), "instructions <= 1.10x empty", instrRatio <= 1.10},
        {"Peak memory (max RSS)", format(memMlyn, "MiB"), "-", format(memEmpty, "MiB"),
         ratio(memRatio), "-", "-", true, false},
        {"  same, empty window of mlyn's size", format(startMlyn, "ms"), "-",
         format(startSized, "ms"), ratio(startMlyn / startSized), counts(2), "-", true, false},
        // A window's backing store grows with its size, so memory is held against the same size.
        {"  same, empty window of mlyn's size", format(memMlyn, "MiB"), "-",
         format(memSized, "MiB"), ratio(memMlyn / memSized), "-", "<= 1.10x empty",
         memMlyn / memSized <= 1.10},
        {"Click, core alone", format(core.median, "us", 3), format(core.mean, "us", 3), "-", "-",
         "-", "-", true, false},
        {"Click through the window", format(window.median, "us"), format(window.mean, "us"), "-",
         "-", "-", "< 100 us median", window.median < 100},
        {"  only clicks that repaint the board", format(painted.median, "us"),
         format(painted.mean, "us"), "-", "-", "-", "-", true, false},
        {"New game (NOVA_HRA)", format(newGame.median / 1000, "ms", 3),
         format(newGame.mean / 1000, "ms", 3), "-", "-", "-", "< 2 ms median",
         newGame.median < 2000},
        {"Repaint after New game", format(repaint.median / 1000, "ms", 3),
         format(repaint.mean / 1000, "ms", 3), "-", "-", "-", "-", true, false},
        // After each turn against the computer, on the writer's thread until it is on disk: the
        // window no longer waits for it, but a kill in the meantime loses the turn, which a
        // quarter of a second may not.
        {"Keep the unfinished game, to disk", format(kept.median / 1000, "ms", 3),
         format(kept.mean / 1000, "ms", 3), "-", "-", "-", "< 250 ms median",
         kept.median < 250000},
    };
    std::puts("");
    printTable(rows);
    const auto range = [](const std::vector<double>& v) {
        char text[64];
        std::snprintf(text, sizeof text, "%.1f to %.1f", *std::min_element(v.begin(), v.end()),
                      *std::max_element(v.begin(), v.end()));
        return std::string(text);
    };
    std::printf(
        "\nStart-up, fork to exit at the first paint, offscreen platform; ranges: mlyn %s ms,"
        " empty %s ms, empty of mlyn's size %s ms\n",
        range(game.time).c_str(), range(empty.time).c_str(), range(emptySized.time).c_str());
    std::printf("Instructions: callgrind, all threads, from exec until the first paint has gone "
                "through, one run each\n");
    std::printf("Core clicks: %ld, timed in batches of 1000; the median is that of the batches' "
                "time per click; New games not timed\n",
                core.count);
    std::printf(
        "Window clicks: %ld, each a press and a release sent to the window (QWindow) and the "
        "event loop run until idle, repaint included; %ld of them repainted the board\n",
        window.count, painted.count);
    std::printf("Keeping the unfinished game: %ld times a record of 120 turns written with "
                "QSaveFile, flushed to disk; %s the time of a click that repaints\n",
                kept.count, ratio(kept.median / painted.median).c_str());
}

} // namespace

int main(int argc, char* argv[])
{
    const int runs = std::max(1, intOption(argc, argv, "--runs", 15));
    const int windowClicks = std::max(1, intOption(argc, argv, "--window-clicks", 20000));
    const int coreClicks = std::max(1, intOption(argc, argv, "--core-clicks", 1000000));
    const int newGames = std::max(1, intOption(argc, argv, "--new-games", 200));

    // Every program on the same platform plugin, the one the tests use, so no display is needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    // The game reads data/ from its working directory; a copy keeps the checkout out of reach.
    std::string pattern = (fs::temp_directory_path() / "mlyn-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        fail(std::string("mkdtemp: ") + std::strerror(errno));
    scratch = pattern;
    fs::copy(MLYN_DATA_DIR, scratch / "data", fs::copy_options::recursive);

    // The game's window has an 800 x 580 client area below its menu bar.
    const std::vector<std::string> sized{"--client", "800x580"};
    Programs programs{{{MLYN_FIRST_PAINT, {}, {}, {}},
                       {EMPTY_FIRST_PAINT, {}, {}, {}},
                       {EMPTY_FIRST_PAINT, sized, {}, {}}}};
    measureStartUp(programs, runs);
    const std::array<double, ProgramCount> counted = countInstructions(programs);
    std::map<std::string, Measured> play = measurePlay(coreClicks, windowClicks, newGames);
    fs::remove_all(scratch);
    report(programs, counted, play);
    return EXIT_SUCCESS;
}
