// Times clicks and New game inside one process: clicks on the game core alone, clicks through the
// real window on the offscreen platform, and New game through the window. Prints one line a
// figure, "name median_us mean_us count", for the launcher to put in its table; run it in a
// folder that holds data/.
#include "board.h"
#include "game.h"
#include "imagecontrol.h"
#include "filewriter.h"
#include "keptgame.h"
#include "modalboxes.h"
#include "nullview.h"
#include "unit1.h"
#include "view.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// Answers every box at once, as a player who clicks OK without reading would, but never waits.
class NoBoxes : public mlyn::ModalBoxes {
public:
    int errors = 0;
    void message(QWidget*, const QString&) override {}
    bool error(QWidget*, const QString&) override
    {
        ++errors;
        return true;
    }
    void quit() override {}
};

// One step of a long random game, drawn before timing starts so that the generator is not
// timed. Like a player who knows the rules a little: when a stone is selected, half the clicks
// go to one of its neighbours, which is what makes moves happen; the rest land anywhere.
struct Step {
    bool newGame;
    bool toNeighbour;
    std::uint8_t neighbour; // 0..3, a slot of KAM
    std::int16_t x;
    std::int16_t y;
};

std::vector<Step> randomSteps(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<Step> steps(count);
    for (Step& s : steps) {
        s.newGame = random() % 200 == 0;
        s.toNeighbour = random() % 2 == 0;
        s.neighbour = std::uint8_t(random() % 4);
        s.x = std::int16_t(random() % 560);
        s.y = std::int16_t(random() % 560);
    }
    return steps;
}

// Where the step clicks in the game as it stands.
QPoint target(const mlyn::Game& game, const Step& s)
{
    if (game.OZNACENE && s.toNeighbour) {
        const int n = game.A[game.Z2].KAM[s.neighbour];
        if (n != 0)
            return {game.A[n].X, game.A[n].Y};
    }
    return {s.x, s.y};
}

struct Figure {
    double median;
    double mean;
    std::size_t count;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void print(const char* name, const Figure& f)
{
    std::printf("%s %.6f %.6f %zu\n", name, f.median, f.mean, f.count);
    std::fflush(stdout);
}

// The core alone, timed in batches because a click takes little more than reading the clock.
// New games are left out of the time: only clicks count.
Figure coreClicks(std::size_t clicks, std::size_t batch, long& checksum)
{
    mlyn::NullView view;
    mlyn::Game game(view);
    const mlyn::Board board = mlyn::loadBoard();
    game.start(board);
    const std::vector<Step> steps = randomSteps(clicks, 1);
    std::vector<double> perClick;
    Clock::duration total{};
    for (std::size_t from = 0; from < clicks; from += batch) {
        const std::size_t to = std::min(from + batch, clicks);
        std::size_t timed = 0;
        Clock::duration paused{};
        const auto begin = Clock::now();
        for (std::size_t i = from; i < to; ++i) {
            if (steps[i].newGame) {
                const auto pause = Clock::now();
                game.start(board);
                paused += Clock::now() - pause;
                continue;
            }
            const QPoint at = target(game, steps[i]);
            game.click(at.x(), at.y());
            ++timed;
        }
        const auto spent = Clock::now() - begin - paused;
        total += spent;
        if (timed)
            perClick.push_back(microseconds(spent) / double(timed));
        checksum += game.POLOZENE;
    }
    const std::size_t timedClicks =
        clicks - std::size_t(std::count_if(steps.begin(), steps.end(),
                                           [](const Step& s) { return s.newGame; }));
    return {median(perClick), microseconds(total) / double(timedClicks), timedClicks};
}

void waitUntilExposed(QWidget& window)
{
    const auto limit = Clock::now() + std::chrono::seconds(10);
    while (!(window.windowHandle() && window.windowHandle()->isExposed())) {
        if (Clock::now() > limit) {
            std::fputs("the window was never exposed\n", stderr);
            std::exit(EXIT_FAILURE);
        }
        QApplication::processEvents();
    }
    QApplication::processEvents();
}

// Counts what reaches the board surface's paintEvent, to tell the clicks that changed the
// picture from those that changed nothing on the board.
class PaintCounter : public QObject {
public:
    long paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

struct WindowFigures {
    Figure all;
    Figure painted; // only the clicks after which the board surface was painted
};

Figure summary(const std::vector<double>& times)
{
    if (times.empty())
        return {0, 0, 0};
    return {median(times), std::accumulate(times.begin(), times.end(), 0.0) / double(times.size()),
            times.size()};
}

// A click as the window system hands it over: a press and a release sent to the window's
// QWindow, which finds the widget under the mouse and delivers them through the application as
// for a real click, then the event loop run until idle, which paints the changed part of the
// window. Each click is timed on its own.
WindowFigures windowClicks(mlyn::TForm1& form, std::size_t clicks, long& checksum)
{
    const std::vector<Step> steps = randomSteps(clicks, 2);
    PaintCounter counter;
    form.Image1->installEventFilter(&counter);
    std::vector<double> all, painted;
    all.reserve(clicks);
    for (const Step& s : steps) {
        if (s.newGame) {
            form.MenuItem1->trigger();
            QApplication::processEvents();
            continue;
        }
        const QPoint onBoard = target(form.game, s);
        const QPointF at = form.Image1->mapTo(&form, onBoard);
        const QPointF global = form.Image1->mapToGlobal(onBoard);
        QWindow* window = form.windowHandle();
        const long paintsBefore = counter.paints;
        const auto begin = Clock::now();
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(window, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(window, &release);
        QApplication::processEvents();
        const double spent = microseconds(Clock::now() - begin);
        all.push_back(spent);
        if (counter.paints != paintsBefore)
            painted.push_back(spent);
        checksum += form.game.POLOZENE;
    }
    form.Image1->removeEventFilter(&counter);
    return {summary(all), summary(painted)};
}

// New game as the menu runs it: load the board file, clear both surfaces, draw the board. The
// repaint that follows is left to the event loop between runs and is not timed.
Figure newGames(mlyn::TForm1& form, std::size_t runs)
{
    std::vector<double> times;
    for (std::size_t i = 0; i < runs; ++i) {
        const auto begin = Clock::now();
        form.NOVA_HRA();
        times.push_back(microseconds(Clock::now() - begin));
        QApplication::processEvents();
    }
    return summary(times);
}

// The repaint that a New game asks for, on its own.
Figure newGameRepaints(mlyn::TForm1& form, std::size_t runs)
{
    std::vector<double> times;
    for (std::size_t i = 0; i < runs; ++i) {
        form.NOVA_HRA();
        const auto begin = Clock::now();
        QApplication::processEvents();
        times.push_back(microseconds(Clock::now() - begin));
    }
    return summary(times);
}

// Keeping the unfinished game against the computer, as after each of its turns: a record of a
// long game written atomically (to disk, fsync included) into a data folder of its own by the
// window's writer, timed until it is on disk; off the window's thread, it bounds what a killed
// program loses rather than a stall.
Figure keptGames(std::size_t runs)
{
    QTemporaryDir folder;
    qputenv("XDG_DATA_HOME", folder.path().toLocal8Bit());
    QByteArray record = "[Date \"2026.12.16\"]\n[Blue \"?\"]\n[Red \"Mlyn hard\"]\n"
                        "[Level \"hard\"]\n[Computer \"red\"]\n[Result \"*\"]\n\n";
    for (int pair = 1; pair <= 60; ++pair)
        record += QByteArray::number(pair) + ". f4-f2xg7 d6-d5 ";
    std::vector<double> times;
    mlyn::FileWriter writer;
    mlyn::KeptGame kept(writer);
    for (std::size_t i = 0; i < runs; ++i) {
        const auto begin = Clock::now();
        if (!kept.keep(record).isEmpty())
            std::abort();
        writer.flush();
        times.push_back(microseconds(Clock::now() - begin));
    }
    return summary(times);
}

std::size_t option(int argc, char* argv[], const char* name, std::size_t fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::max<std::size_t>(1, std::strtoull(argv[i + 1], nullptr, 10));
    return fallback;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::size_t coreCount = option(argc, argv, "--core-clicks", 1'000'000);
    const std::size_t windowCount = option(argc, argv, "--window-clicks", 20'000);
    const std::size_t newGameCount = option(argc, argv, "--new-games", 200);

    long checksum = 0;
    print("core_click", coreClicks(coreCount, 1000, checksum));

    QApplication application(argc, argv);
    NoBoxes boxes;
    mlyn::TForm1 form(boxes);
    form.show();
    waitUntilExposed(form);
    const WindowFigures window = windowClicks(form, windowCount, checksum);
    print("window_click", window.all);
    print("window_click_painted", window.painted);
    print("new_game", newGames(form, newGameCount));
    print("new_game_repaint", newGameRepaints(form, newGameCount));
    print("keep_game", keptGames(newGameCount));
    std::printf("errors %d\n", boxes.errors);
    // Keeps the games from being optimised away, and tells two runs of the same build apart if
    // ever they played different games.
    std::printf("checksum %ld\n", checksum);
    return boxes.errors == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
