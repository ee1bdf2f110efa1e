// The longest stall of the real window's event loop, without a screen, while the analysis pane
// deepens, while a game is reviewed and while a person's turns are played against the computer:
// a timer due every
// millisecond measures the largest gap between its ticks, the pane shown and hidden, and apart from
// it the most the window's thread worked between two ticks: on a busy machine a gap may be mostly
// waiting for a core, which the work figure leaves out.
#include "computercontrols.h"
#include "computermenu.h"
#include "computeropponent.h"
#include "modalboxes.h"
#include "texttable.h"
#include "unit1.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

// A middle game, blue to move with seven stones a side: every turn is searched.
const QByteArray MiddleGame = "1. d6 b4 2. f4 d2 3. b2 d7 4. f6 a7 5. g7 a1 6. a4 g1 7. d1 d5\n"
                              "8. f2xd2 d2 9. b6xb4 b4\n";
constexpr int DeepeningSeconds = 4;
constexpr int PersonsTurns = 8;
// Each of the middle game's positions analysed this long: about four seconds in all.
constexpr std::chrono::milliseconds ReviewTime{200};
constexpr double Goal = 16.0;

struct Stalls {
    double longest = 0; // milliseconds between two ticks
    double busiest = 0; // the most CPU time of the window's thread between two ticks
    double mean = 0;
};

std::int64_t threadCpuNanoseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Runs the event loop until `done` says so, a timer ticking every millisecond meanwhile.
Stalls measure(const std::function<bool()>& done)
{
    // The window's first paint is start-up's, not the pane's.
    QElapsedTimer warm;
    warm.start();
    while (warm.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(1);
    QElapsedTimer clock;
    qint64 last = 0, longest = 0, count = 0;
    std::int64_t lastCpu = 0, busiest = 0;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const std::int64_t cpu = threadCpuNanoseconds();
        longest = std::max(longest, now - last);
        busiest = std::max(busiest, cpu - lastCpu);
        last = now;
        lastCpu = cpu;
        ++count;
    });
    clock.start();
    lastCpu = threadCpuNanoseconds();
    ticks.start();
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    ticks.stop();
    return {double(longest) / 1e6, double(busiest) / 1e6,
            count ? double(clock.nsecsElapsed()) / 1e6 / double(count) : 0};
}

mlyn::ComputerSettings settings(bool shown)
{
    mlyn::ComputerSettings s;
    s.colour = mlyn::Red;
    s.limits = mlyn::limitsFor(mlyn::Level::Normal);
    s.analysisShown = shown;
    s.reviewTime = ReviewTime;
    return s;
}

Stalls deepening(bool shown)
{
    mlyn::ModalBoxes boxes;
    mlyn::TForm1 form(boxes);
    form.playAgainstComputer(settings(shown));
    form.show();
    form.openGame(MiddleGame, QStringLiteral("bench"), mlyn::Red, std::nullopt);
    QElapsedTimer since;
    since.start();
    return measure([&] { return since.elapsed() >= DeepeningSeconds * 1000; });
}

Stalls reviewing(bool shown)
{
    mlyn::ModalBoxes boxes;
    mlyn::TForm1 form(boxes);
    form.playAgainstComputer(settings(shown));
    form.show();
    form.openGame(MiddleGame, QStringLiteral("bench"), mlyn::Red, std::nullopt);
    QAction* review = form.Computer->Menu->review;
    review->trigger();
    // Review game is disabled while its review runs.
    return measure([&] { return review->isEnabled(); });
}

Stalls clicks(bool shown)
{
    mlyn::ModalBoxes boxes;
    mlyn::TForm1 form(boxes);
    form.playAgainstComputer(settings(shown));
    form.show();
    int played = 0;
    QTimer person;
    person.setInterval(20);
    // The person places on the first empty point whenever blue is to place, and a placement that
    // closes a mill takes the first red stone the rules let go: the computer does not always
    // block, and a take left owed would stop the game.
    QObject::connect(&person, &QTimer::timeout, [&] {
        mlyn::Game& game = form.game;
        if (game.takeOwedBy() == mlyn::Blue) {
            for (int p = 1; p <= mlyn::PointCount && game.takeOwedBy() == mlyn::Blue; ++p)
                if (game.A[p].HRAC == mlyn::Red)
                    form.Image1MouseDown(game.A[p].X, game.A[p].Y);
            return;
        }
        if (played >= PersonsTurns || game.toAct() != mlyn::Blue || !game.atTurnStart())
            return;
        for (int p = 1; p <= mlyn::PointCount; ++p) {
            if (game.A[p].HRAC == mlyn::Empty) {
                form.Image1MouseDown(game.A[p].X, game.A[p].Y);
                ++played;
                return;
            }
        }
    });
    person.start();
    return measure([&] { return played >= PersonsTurns && form.game.toAct() == mlyn::Blue; });
}

std::string ms(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", value);
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window reads its board and help pages from the working folder and keeps its game in the
    // data folder: both of their own, so that nothing of the person's is read or written.
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("data"));
    const QDir shipped(QStringLiteral(MLYN_DATA_DIR));
    for (const QString& name : shipped.entryList(QDir::Files))
        QFile::copy(shipped.filePath(name), folder.filePath(QStringLiteral("data/") + name));
    qputenv("XDG_DATA_HOME", folder.filePath("share").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", folder.filePath("config").toLocal8Bit());
    QDir::setCurrent(folder.path());
    QApplication application(argc, argv);

    const Stalls deepHidden = deepening(false), deepShown = deepening(true);
    const Stalls reviewHidden = reviewing(false), reviewShown = reviewing(true);
    const Stalls clicksHidden = clicks(false), clicksShown = clicks(true);
    bench::printTable({
        {"Longest stall of the window's event loop", "pane hidden", "pane shown", "goal"},
        {std::to_string(DeepeningSeconds) + " s of a middle game, the pane deepening",
         ms(deepHidden.longest), ms(deepShown.longest), "< " + ms(Goal)},
        {"  the most work of its thread between two ticks", ms(deepHidden.busiest),
         ms(deepShown.busiest), ""},
        {"the middle game reviewed, " + std::to_string(ReviewTime.count()) + " ms a position",
         ms(reviewHidden.longest), ms(reviewShown.longest), "< " + ms(Goal)},
        {"  the most work of its thread between two ticks", ms(reviewHidden.busiest),
         ms(reviewShown.busiest), ""},
        {std::to_string(PersonsTurns) + " placements, the computer answering",
         ms(clicksHidden.longest), ms(clicksShown.longest), "< " + ms(Goal)},
        {"  the most work of its thread between two ticks", ms(clicksHidden.busiest),
         ms(clicksShown.busiest), ""},
        {"mean gap of the 1 ms timer in the middle game", ms(deepHidden.mean), ms(deepShown.mean),
         ""},
    });
    return 0;
}
