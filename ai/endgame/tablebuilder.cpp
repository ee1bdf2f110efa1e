#include "tablebuilder.h"

#include "tablefile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace mlyn {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Refused = 2;
constexpr int NotKept = 1;

// Entries a second that the solver of one thread gets through, measured on the machine this was
// written on, one core of a 15-core x86-64 virtual machine: five against four and five against
// five of the standard board, 87.7 million entries, in 50.4 s, the slowest rate seen; every
// class of at most ten stones (201 million entries solved, the others mirrors) took 80 s of one
// core, 2.5 million a second. A class's time grows with its rounds as well as its entries, and
// the larger classes run slower, so the slower rate stands, as an estimate said as one.
constexpr double EntriesPerSecond = 1.74e6;
// Memory the build needs besides its classes: the program, the indexes of the blue sets, the
// pages of the files it maps. Every class of ten stones, estimated at 299 MB above this, peaked at
// 417 MB in all.
constexpr std::uint64_t BaseMemory = std::uint64_t{160} << 20;

std::string bytesText(std::uint64_t bytes)
{
    char text[32];
    if (bytes >= std::uint64_t{10} << 30)
        std::snprintf(text, sizeof text, "%.0f GB", bytes / 1073741824.0);
    else if (bytes >= std::uint64_t{1} << 30)
        std::snprintf(text, sizeof text, "%.1f GB", bytes / 1073741824.0);
    else
        std::snprintf(text, sizeof text, "%.0f MB", std::max(1.0, bytes / 1048576.0));
    return text;
}

std::string countText(std::uint64_t n)
{
    char text[32];
    if (n >= 1'000'000'000)
        std::snprintf(text, sizeof text, "%.1f billion", n / 1e9);
    else if (n >= 1'000'000)
        std::snprintf(text, sizeof text, "%.1f million", n / 1e6);
    else
        std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(n));
    return text;
}

std::string timeText(double seconds)
{
    const long s = std::lround(std::max(0.0, seconds));
    char text[48];
    if (s < 60)
        std::snprintf(text, sizeof text, "%ld s", s);
    else if (s < 3600)
        std::snprintf(text, sizeof text, "%ld min %ld s", s / 60, s % 60);
    else if (s < 48 * 3600)
        std::snprintf(text, sizeof text, "%ld h %ld min", s / 3600, s / 60 % 60);
    else
        std::snprintf(text, sizeof text, "%ld days %ld h", s / 86400, s / 3600 % 24);
    return text;
}

std::string className(int blue, int red)
{
    return std::to_string(blue) + "v" + std::to_string(red);
}

double secondsFor(std::uint64_t entries) { return static_cast<double>(entries) / EntriesPerSecond; }

// How much faster than one the threads solve: every class of ten stones took 134 s on one core
// and 80 s on two of the machine above (5v5 alone 58 s and 29 s), so each core past the first
// counts as 0.7 of one; but 15 cores took 33 s, not 11, the small classes and the rounds' ends
// sharing little, so no more than four count. An estimate, as the rate is.
double speedup(int threads) { return 1 + 0.7 * (std::clamp(threads, 1, 4) - 1); }

// Whether a file can be made in the folder (made with its parents first); else why not.
bool writable(const std::filesystem::path& folder, std::string& why)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    // Named as a table's temporary is, so that a crash here leaves nothing for good.
    std::filesystem::path probe = folder / ".probe";
    probe += ".tmp-" + std::to_string(::getpid()) + "-0";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::generic_category().message(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// The display of a build under way, on the standard error: a bar redrawn in place on a
// terminal, a line a class elsewhere.
class ProgressDisplay {
public:
    ProgressDisplay(const BuildPlan& plan, const SolveProgress& progress, bool terminal,
                    std::FILE* err)
        : m_plan(plan), m_progress(progress), m_terminal(terminal), m_err(err),
          m_began(Clock::now())
    {
    }

    void update()
    {
        const auto now = Clock::now();
        double estimatedDone = 0; // of the finished classes, as the rate has them
        double actualDone = 0;
        double left = 0;
        std::string inHand;
        for (const EndgameTables::Missing& m : m_plan.classes) {
            const SolveProgress::Class c = m_progress.of(m.blue, m.red);
            // A class that may mirror another likely takes no time.
            const double estimate = m.mayMirror ? 0.0 : secondsFor(m.entries) / m_plan.speedup;
            auto& seen = m_seen[{m.blue, m.red}];
            if (c.started && !seen.started) {
                seen.started = true;
                seen.began = now;
            }
            if (c.finished && !seen.finished) {
                seen.finished = true;
                seen.took = std::chrono::duration<double>(now - seen.began).count();
                ++m_finished;
                if (!m_terminal)
                    std::fprintf(m_err, "%s built in %s, %s positions (%zu of %zu)\n",
                                 className(m.blue, m.red).c_str(), timeText(seen.took).c_str(),
                                 countText(m.entries).c_str(), m_finished, m_plan.classes.size());
            }
            if (seen.finished) {
                estimatedDone += estimate;
                actualDone += seen.took;
                continue;
            }
            double fraction = 0;
            if (seen.started) {
                // The solver's own count where it keeps one, else the time against the rate.
                fraction = c.total > 0 ? static_cast<double>(c.done) / static_cast<double>(c.total)
                                       : std::chrono::duration<double>(now - seen.began).count() /
                                             std::max(estimate, 1.0);
                fraction = std::clamp(fraction, 0.0, 0.99);
                char part[48];
                std::snprintf(part, sizeof part, "%s%s %2.0f %%", inHand.empty() ? "" : ", ",
                              className(m.blue, m.red).c_str(), 100 * fraction);
                inHand += part;
            }
            left += estimate * (1 - fraction);
        }
        const double leftAtRate = left;
        // The rate of this machine today, once a class of some seconds has shown it.
        if (estimatedDone > 1 && actualDone > 1)
            left *= actualDone / estimatedDone;
        if (!m_terminal)
            return;
        const double total = m_plan.seconds;
        const double whole = total > 0 ? std::clamp(1 - leftAtRate / total, 0.0, 1.0) : 0;
        constexpr int Width = 24;
        const int filled = static_cast<int>(whole * Width);
        const std::string bar = std::string(filled, '#') + std::string(Width - filled, '-');
        std::fprintf(m_err, "\r\033[K[%s] %s%s%zu of %zu built, about %s left", bar.c_str(),
                     inHand.c_str(), inHand.empty() ? "" : ", ", m_finished, m_plan.classes.size(),
                     timeText(left).c_str());
        std::fflush(m_err);
    }
    // The bar's line cleared, for the lines after it.
    void finish()
    {
        update();
        if (m_terminal)
            std::fprintf(m_err, "\r\033[K");
    }
    double elapsed() const { return std::chrono::duration<double>(Clock::now() - m_began).count(); }

private:
    struct Seen {
        bool started = false;
        bool finished = false;
        Clock::time_point began;
        double took = 0;
    };
    const BuildPlan& m_plan;
    const SolveProgress& m_progress;
    bool m_terminal;
    std::FILE* m_err;
    Clock::time_point m_began;
    std::map<std::pair<int, int>, Seen> m_seen;
    std::size_t m_finished = 0;
};

} // namespace

BuildPlan planBuild(EndgameTables& tables, int stones, int threads)
{
    BuildPlan plan;
    plan.speedup = speedup(threads);
    plan.classes = tables.missing(stones);
    std::uint64_t most = 0;
    for (const EndgameTables::Missing& m : plan.classes) {
        plan.positions += m.entries;
        if (!m.mayMirror)
            plan.seconds += secondsFor(m.entries) / plan.speedup;
        plan.diskBytes += tableBytes(m.entries, 2);
        // Its codes, two bytes each; of each class below, built here or before, the positions a
        // take leads to, four bytes each at most, and its file read in place, two bytes a
        // position at most, whose pages count while they are mapped. Twelve stones, estimated
        // so at 2.6 GB, peaked at 2.4 GB.
        std::uint64_t below = 0;
        for (const auto& [blue, red] :
             {std::pair{m.blue - 1, m.red}, std::pair{m.blue, m.red - 1}})
            below += tables.entries(blue, red);
        most = std::max(most, 2 * m.entries + 6 * below);
    }
    plan.memoryBytes = plan.classes.empty() ? 0 : BaseMemory + most;
    return plan;
}

std::uint64_t availableMemory()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    std::uint64_t kilobytes = 0;
    std::string unit;
    while (meminfo >> name >> kilobytes >> unit) {
        if (name == "MemAvailable:")
            return kilobytes * 1024;
    }
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long size = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? std::uint64_t(pages) * std::uint64_t(size) : 0;
}

int buildTables(const BuildRequest& request, std::FILE* out, std::FILE* err)
{
    const auto refuse = [&](const std::string& why) {
        std::fprintf(err, "%s: --build-tables: %s\n", request.program, why.c_str());
        return Refused;
    };
    if (request.stones < LeastBuildStones || request.stones > MostBuildStones)
        return refuse("the stones must be a number from 6 to 18");
    if (request.folder.empty())
        return refuse("no folder for the tables: neither XDG_CACHE_HOME nor HOME names an "
                      "absolute folder");
    if (std::string why; !writable(request.folder, why))
        return refuse("cannot write in " + request.folder.string() + ": " + why);

    EndgameTables tables(request.topology, request.folder, request.threads);
    tables.measureFreeSpaceWith(request.freeSpace);
    tables.releaseOnceKept();
    const BuildPlan plan = planBuild(tables, request.stones, request.threads);
    std::fprintf(out, "Endgame tables of at most %d stones on the board, in %s:\n", request.stones,
                 request.folder.string().c_str());
    if (plan.classes.empty()) {
        std::fprintf(out, "every class is built already.\n");
        return 0;
    }
    std::string names;
    std::size_t mirrors = 0;
    for (const EndgameTables::Missing& m : plan.classes) {
        names += (names.empty() ? "" : " ") + className(m.blue, m.red);
        mirrors += m.mayMirror;
    }
    const std::uint64_t disk = request.freeSpace(request.folder);
    const std::uint64_t memory = request.freeMemory();
    const std::string cores =
        request.threads == 1 ? "one core" : std::to_string(request.threads) + " cores";
    std::fprintf(out,
                 "to build: %zu %s, %s positions: %s\n"
                 "          (%zu with fewer blue stones than red, which take no time where they "
                 "are the others with the colours swapped)\n"
                 "disk:     up to %s (%s free)\n"
                 "memory:   %s (%s available)\n"
                 "time:     about %s on %s\n",
                 plan.classes.size(), plan.classes.size() == 1 ? "class" : "classes",
                 countText(plan.positions).c_str(), names.c_str(), mirrors,
                 bytesText(plan.diskBytes).c_str(), bytesText(disk).c_str(),
                 bytesText(plan.memoryBytes).c_str(), bytesText(memory).c_str(),
                 timeText(plan.seconds).c_str(), cores.c_str());
    std::fflush(out);
    // The same spare the game's own builds leave.
    if (disk < plan.diskBytes + (std::uint64_t{64} << 20))
        return refuse("not room enough in " + request.folder.string() + ": the tables need up to " +
                      bytesText(plan.diskBytes) + " and 64 MB to spare, the disk has " +
                      bytesText(disk) + " free");
    if (memory < plan.memoryBytes)
        return refuse("not memory enough: the build needs " + bytesText(plan.memoryBytes) +
                      ", the machine has " + bytesText(memory) + " available");

    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    std::thread solving([&] {
        tables.solve(&stop, request.stones);
        finished = true;
    });
    ProgressDisplay display(plan, tables.progress(), request.terminal, err);
    int signal = 0;
    const auto wait =
        request.terminal ? std::chrono::milliseconds(200) : std::chrono::milliseconds(100);
    while (!finished) {
        display.update();
        signal = request.waitForStop ? request.waitForStop(wait)
                                     : (std::this_thread::sleep_for(wait), 0);
        if (signal != 0) {
            stop = true;
            break;
        }
    }
    solving.join();
    display.finish();
    if (signal != 0) {
        std::fprintf(err,
                     "%s: --build-tables: stopped; the classes built so far are kept, and the "
                     "next run goes on from there\n",
                     request.program);
        return 128 + signal;
    }
    // A fresh read of the folder checks every class written and notes it, so that the game's
    // next start trusts it without reading it whole; a note waits for the file to be quiet.
    std::this_thread::sleep_for(NoteAfter + std::chrono::milliseconds(100));
    EndgameTables check(request.topology, request.folder);
    check.measureFreeSpaceWith(request.freeSpace);
    const std::vector<EndgameTables::Missing> left = check.missing(request.stones);
    if (!left.empty()) {
        std::fprintf(err, "%s: --build-tables: %zu classes could not be kept in %s\n",
                     request.program, left.size(), request.folder.string().c_str());
        return NotKept;
    }
    std::fprintf(out, "Built %zu %s in %s.\n", plan.classes.size(),
                 plan.classes.size() == 1 ? "class" : "classes",
                 timeText(display.elapsed()).c_str());
    return 0;
}

void blockStopSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

int waitForSignal(std::chrono::milliseconds atMost)
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(atMost);
    const timespec timeout{.tv_sec = static_cast<time_t>(seconds.count()),
                           .tv_nsec = static_cast<long>((atMost - seconds).count() * 1'000'000)};
    const int signal = ::sigtimedwait(&set, nullptr, &timeout);
    return signal > 0 ? signal : 0;
}

} // namespace mlyn
