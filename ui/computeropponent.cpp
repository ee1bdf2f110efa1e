/*
 * Plays the computer's side by searching for a move and delivering it as clicks spaced out in
 * time. play() starts a search when the computer must act, answer() queues the points it found,
 * and step() clicks them when the pause timer fires, then returns to play(). Each search carries
 * the generation number, which stop() raises, so an answer for an abandoned game is dropped.
 */
#include "computeropponent.h"

#include <QRandomGenerator>
#include <algorithm>

namespace mlyn {

ComputerOpponent::ComputerOpponent(const Game& game, ComputerSettings settings,
                                   std::function<void(int point)> click)
    : m_game(game), m_settings(std::move(settings)), m_click(std::move(click)),
      m_player(m_settings.chooser)
{
    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, &ComputerOpponent::step);
    connect(&m_player, &ComputerPlayer::moveChosen, this, &ComputerOpponent::answer);
    m_sinceClick.start();
}

ComputerOpponent::~ComputerOpponent() = default;

bool ComputerOpponent::hasTurn() const
{
    // Queued clicks count as well: until they are done the computer's move is incomplete, even if
    // toAct() already names the person.
    return !m_stopped && (m_thinking || !m_clicks.empty() || mustAct());
}

bool ComputerOpponent::mustAct() const
{
    return m_game.hasBoard() && !m_over && m_game.winner() == Empty &&
           m_game.toAct() == m_settings.colour;
}

void ComputerOpponent::noteWinner()
{
    // Once set, this stays until newGame() clears it, even if the board no longer shows a winner.
    if (m_game.hasBoard() && m_game.winner() != Empty)
        m_over = true;
}

void ComputerOpponent::personClicked()
{
    m_sinceClick.restart();
    noteWinner();
    play();
}

void ComputerOpponent::newGame()
{
    stop();
    m_stopped = false;
    m_over = false;
    m_sinceClick.restart();
    play();
}

void ComputerOpponent::stop()
{
    m_stopped = true;
    ++m_generation;
    m_player.stop();
    m_pause.stop();
    m_clicks.clear();
    m_thinking = false;
}

void ComputerOpponent::play()
{
    if (m_stopped || m_thinking || !m_clicks.empty() || !mustAct())
        return;
    // Set before the search starts, so that another play() meanwhile does not start a second one.
    m_thinking = true;
    SearchLimits limits = m_settings.limits;
    limits.seed = QRandomGenerator::global()->generate64();
    m_player.think(m_game, limits, m_generation);
}

void ComputerOpponent::answer(std::uint64_t generation, const std::vector<int>& points)
{
    if (generation != m_generation)
        return; // asked for a game that is no more
    m_thinking = false;
    m_clicks.assign(points.begin(), points.end());
    if (m_clicks.empty())
        return;
    const auto waited = std::chrono::milliseconds(m_sinceClick.elapsed());
    // Time spent searching counts towards the pause: of 500 ms with 200 already gone, 300 remain,
    // and a longer search leaves none.
    m_pause.start(std::max(std::chrono::milliseconds(0), m_settings.movePause - waited));
}

void ComputerOpponent::step()
{
    const std::uint64_t generation = m_generation;
    while (!m_clicks.empty()) {
        const int point = m_clicks.front();
        m_clicks.pop_front();
        if (point < 1 || point > PointCount)
            continue;
        m_sinceClick.restart();
        m_click(point);
        // The end box of a win waits for the person, who may start a new game meanwhile.
        if (generation != m_generation)
            return;
        noteWinner();
        if (m_over) {
            m_clicks.clear();
            return;
        }
        if (!m_clicks.empty() && m_game.JEMLYN(m_game.Z) == m_settings.colour && !m_game.OZNACENE) {
            // The remaining clicks stay queued, and the timer brings step() back for them.
            m_pause.start(m_settings.takePause);
            return;
        }
    }
    // Normally the person's turn now; should the move have left the turn unfinished, think again.
    play();
}

} // namespace mlyn
