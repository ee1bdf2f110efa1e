#pragma once

#include "computerplayer.h"
#include "engine.h"
#include "game.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>

namespace mlyn {

struct ComputerSettings {
    int colour = Red; // the colour the computer plays; blue opens every game
    SearchLimits limits = limitsFor(Level::Normal);
    // The computer's move shows no sooner than this after the last click on the board, so that a
    // person sees it come.
    std::chrono::milliseconds movePause{500};
    // Between closing a mill and taking a stone, so that a person sees the mill first.
    std::chrono::milliseconds takePause{500};
    MoveChooser chooser; // empty for the engine
};

// The computer as the other player in the window: it thinks when its colour is to act, then
// carries out its clicks at the pace a person can follow. Once a winner is announced it makes no
// more moves until the next game.
class ComputerOpponent : public QObject {
    Q_OBJECT
public:
    // click carries out a click at the centre of point 1..24, as a person's click there would.
    // game must outlive this.
    ComputerOpponent(const Game& game, ComputerSettings settings,
                     std::function<void(int point)> click);
    ~ComputerOpponent() override;

    // True while the game waits for the computer; a person's click on the board then must
    // change nothing.
    bool hasTurn() const;
    // After the game took a click of the person's.
    void personClicked();
    // After a new game has been set up on the board.
    void newGame();
    // Drops the search and the clicks still to come, until the next new game; for the end of the
    // program.
    void stop();

private:
    // Whether the game, as it stands, waits for the computer's colour.
    bool mustAct() const;
    void noteWinner();
    void play();
    void answer(std::uint64_t generation, const std::vector<int>& points);
    void step();

    const Game& m_game;
    ComputerSettings m_settings;
    std::function<void(int)> m_click;
    ComputerPlayer m_player;
    QTimer m_pause;
    QElapsedTimer m_sinceClick;
    std::deque<int> m_clicks;       // of the chosen move, still to be carried out
    std::uint64_t m_generation = 0; // counts the games, so that a late answer is known as such
    bool m_thinking = false;
    bool m_over = false; // a winner was announced in this game
    bool m_stopped = false;
};

} // namespace mlyn
