#pragma once

#include "computermenu.h"
#include "computeropponent.h"
#include "engine.h"
#include "gamescripts.h"
#include "nullview.h"
#include "texts.h"
#include "windowfixture.h"

#include <QPlainTextEdit>
#include <QtTest>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

// One person against a stand-in for the computer in the real window.
namespace testing {

// Blue against red, who loses on blue's 31st turn, a4-b4xa7: every point named by the
// federations, placements, moves and takes.
inline const char* const WonGame =
    "1. d6 b4 2. f4 d2 3. b2 d7 4. f6 a7 5. g7 a1 6. a4 g1 7. d1 d5\n"
    "8. f2xd2 d2 9. b6xb4 b4 10. f4-g4 d5-c5 11. f6-f4 c5-d5\n"
    "12. f4-f6xg1 d5-c5 13. d1-g1xc5 a1-d1 14. g4-f4xb4 d2-d3\n"
    "15. f4-g4xd1 d3-c3 16. a4-b4xa7 1-0\n";

using namespace std::chrono_literals;
using mlyn::Blue;
using mlyn::ComputerSettings;
using mlyn::Message;
using mlyn::Red;
using mlyn::TForm1;

// Stands in for the engine on the worker thread: answers from a list of moves, or asks a real
// engine once the list is used up, and can hold a search until it is stopped.
struct Computer {
    std::mutex mutex;
    std::deque<std::vector<int>> moves;
    std::shared_ptr<mlyn::Engine> engine; // for searches beyond the list; none: no move
    bool holdUntilStopped = false;        // as read when a search begins
    bool fail = false;                    // searches throw, as when memory runs out
    int depth = 0;                        // of the engine's searches, 0 for as its limits say
    int searches = 0;
    std::vector<mlyn::SearchLimits> limits; // as each search was given them
    int stopped = 0;                        // searches that saw their stop flag while held
    std::vector<std::vector<int>> answers;

    int count(const int& what)
    {
        std::lock_guard lock(mutex);
        return what;
    }
    void hold(bool on)
    {
        std::lock_guard lock(mutex);
        holdUntilStopped = on;
    }
    void add(std::vector<int> move)
    {
        std::lock_guard lock(mutex);
        moves.push_back(std::move(move));
    }
};

mlyn::MoveChooser chooserOf(const std::shared_ptr<Computer>& computer)
{
    return [computer](const mlyn::Game& game, const mlyn::SearchLimits& limits,
                      std::span<const mlyn::GameState> history) {
        bool hold = false;
        {
            std::lock_guard lock(computer->mutex);
            ++computer->searches;
            computer->limits.push_back(limits);
            hold = computer->holdUntilStopped;
            if (computer->fail)
                throw std::bad_alloc();
        }
        // Bounded, so that a stop that never comes fails the test instead of hanging it.
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        while (hold && !limits.stop->load() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(1ms);
        std::lock_guard lock(computer->mutex);
        if (hold && limits.stop->load())
            ++computer->stopped;
        std::vector<int> move;
        if (!computer->moves.empty()) {
            move = computer->moves.front();
            computer->moves.pop_front();
        } else if (computer->engine) {
            mlyn::SearchLimits shallow = limits;
            shallow.depth = computer->depth;
            move = computer->engine->chooseMove(game, computer->depth ? shallow : limits, history);
        }
        computer->answers.push_back(move);
        return move;
    };
}

// One person against the computer in the real window, with the data files in place.
struct ComputerWindow {
    DataDir data;
    RecordingBoxes boxes;
    TForm1 form{boxes};
    std::shared_ptr<Computer> computer = std::make_shared<Computer>();
    int person = Blue;
    bool analysisShown = false;   // the pane, as the settings would show it at the start
    mlyn::EndgameSolver endgames; // the pane's; empty for the engine's solver

    ComputerWindow() { form.show(); }
    // A new game, or with `resume` the game kept unfinished when there is one.
    void start(int colour, std::chrono::milliseconds movePause = 0ms,
               std::chrono::milliseconds takePause = 0ms, bool resume = false)
    {
        person = colour == Red ? Blue : Red;
        ComputerSettings settings;
        settings.colour = colour;
        settings.limits = mlyn::limitsFor(mlyn::Level::Easy);
        settings.movePause = movePause;
        settings.takePause = takePause;
        settings.chooser = chooserOf(computer);
        settings.analysisShown = analysisShown;
        settings.endgames = endgames;
        form.playAgainstComputer(std::move(settings), resume);
    }
    QString status() const { return form.Memo1->toPlainText(); }
    // The status box asks the person to place, move or take.
    bool personPrompted() const
    {
        const Message asks[2][3] = {{Message::BlueToPlace, Message::BlueToMove, Message::BlueMill},
                                    {Message::RedToPlace, Message::RedToMove, Message::RedMill}};
        for (Message message : asks[person == Blue ? 0 : 1])
            if (status() == mlyn::messageText(message, form.LANG))
                return true;
        return false;
    }
    // What the window keeps, its game and its record of games, is on disk as it stands.
    void waitForWrites() { form.Computer->waitForWrites(); }
    int searches() { return computer->count(computer->searches); }
    int stoppedSearches() { return computer->count(computer->stopped); }
};

// Fails unless the person is asked to act before long: the computer has finished its move.
#define WAIT_FOR_PERSON(match) QTRY_VERIFY_WITH_TIMEOUT((match).personPrompted(), 20000)

// What a person sees and what the game holds, to show that a click changed nothing.
struct Snapshot {
    QImage board;
    QImage background;
    QString status;
    QString owners;
    int turn, blue, red, selected;
    bool selecting;

    explicit Snapshot(TForm1& form)
        : board(form.Image1->canvas()), background(form.Image3->canvas()),
          status(form.Memo1->toPlainText()), owners(testing::owners(form.game)),
          turn(form.game.POLOZENE), blue(form.game.HRAC1), red(form.game.HRAC2),
          selected(form.game.Z2), selecting(form.game.OZNACENE)
    {
    }
    bool operator==(const Snapshot&) const = default;
};

void setPosition(TForm1& form, const char* board, int turn, int blueInPlay, int redInPlay)
{
    testing::setOwners(form.game, compact(board));
    form.game.POLOZENE = turn;
    form.game.HRAC1 = blueInPlay;
    form.game.HRAC2 = redInPlay;
}

} // namespace testing
