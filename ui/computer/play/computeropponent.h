#pragma once

#include "analysisworker.h"
#include "engine.h"
#include "game.h"
#include "match.h"
#include "searchworker.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <deque>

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
    // For the window rather than the opponent: whether the analysis pane shows at the start, and
    // what solves its endgame tables (empty for the engine's solver).
    bool analysisShown = false;
    EndgameSolver endgames;
    // The time of each position's analysis when the game is reviewed.
    std::chrono::milliseconds reviewTime{500};
};

// The computer as the other player: it thinks when its colour is to act, then says which points
// it clicks, at the pace a person can follow; the same path as a person's click carries them out.
// Once the match is over it makes no more moves. It also finds hints for the person, on the same
// worker thread. Each search is told the match's past as it stands when the search starts.
class ComputerOpponent : public QObject {
    Q_OBJECT
public:
    // match must outlive this.
    ComputerOpponent(const Match& match, ComputerSettings settings);
    ~ComputerOpponent() override;

    int colour() const { return m_settings.colour; }
    Level level() const { return m_settings.limits.level; }
    // From the computer's next search on.
    void setLevel(Level level);
    // For the next game, which the caller starts.
    void setColour(int colour);

    // True while the game waits for the computer; a person's click on the board then must
    // change nothing.
    bool hasTurn() const;
    // After the game took a click of the person's.
    void personClicked();
    // After a new game was set up, or the game was set back to an earlier state or replaced:
    // drops the search and the clicks still to come, and plays on from there; a computer that
    // gave up after a failed search tries again.
    void restart();
    // Drops the search and the clicks still to come, until the next new game; for the end of the
    // program.
    void stop();
    // Whether findHint would search: on the person's turn of a game not over, with a computer
    // that has not given up.
    bool canHint() const;
    // Searches the person's best turn with the hard level's search, cut to a second, and answers
    // with hintFound; does nothing unless canHint(). A click, a new game or a take back drops the
    // answer.
    void findHint();

signals:
    // A click of the computer's at the centre of point 1..24, to be carried out at once as a
    // person's click there would be.
    void clickPoint(int point);
    // The points of the person's best turn, in the order to click them.
    void hintFound(const std::vector<int>& points);
    // A search threw: the computer has given up this position, which goes on for two people.
    void failed(const QString& what);

private:
    // Whether the game, as it stands, waits for the computer's colour.
    bool mustAct() const;
    void dropSearch();
    void play();
    void answer(std::uint64_t generation, const std::vector<int>& points);
    void searchFailed(std::uint64_t generation, const QString& what);
    void step();

    const Match& m_match;
    ComputerSettings m_settings;
    SearchWorker m_worker;
    QTimer m_pause;
    QElapsedTimer m_sinceClick;
    std::deque<int> m_clicks; // of the chosen move, still to be carried out
    // Counts the searches' occasions (games, take backs, hints, clicks after a hint), so that a
    // late answer is known as such.
    std::uint64_t m_generation = 0;
    std::uint64_t m_hint = 0; // the generation of the hint asked for, 0 for none
    bool m_thinking = false;
    bool m_failed = false; // a search threw since the last restart
    bool m_stopped = false;
};

} // namespace mlyn
