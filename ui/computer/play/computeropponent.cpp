#include "computeropponent.h"

#include <QRandomGenerator>
#include <QThread>
#include <algorithm>

namespace mlyn {

namespace {

// However long the hard level may think, a hint comes within this.
constexpr std::chrono::milliseconds LongestHint{1000};

// The limits of one search from the window: a fresh seed, and every core, since the window only
// waits while the computer thinks (the engine caps the count where more threads stop paying).
SearchLimits forWindow(SearchLimits limits, const Match& match)
{
    limits.turnsWithoutMill = match.turnsWithoutMill();
    limits.threads = std::max(1, QThread::idealThreadCount());
    limits.seed = QRandomGenerator::global()->generate64();
    return limits;
}

} // namespace

ComputerOpponent::ComputerOpponent(const Match& match, ComputerSettings settings)
    : m_match(match), m_settings(std::move(settings)), m_worker(m_settings.chooser)
{
    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, &ComputerOpponent::step);
    connect(&m_worker, &SearchWorker::moveChosen, this, &ComputerOpponent::answer);
    connect(&m_worker, &SearchWorker::searchFailed, this, &ComputerOpponent::searchFailed);
    m_sinceClick.start();
}

ComputerOpponent::~ComputerOpponent() = default;

void ComputerOpponent::setLevel(Level level) { m_settings.limits = limitsFor(level); }

void ComputerOpponent::setColour(int colour) { m_settings.colour = colour; }

bool ComputerOpponent::hasTurn() const
{
    return !m_stopped && !m_failed && (m_thinking || !m_clicks.empty() || mustAct());
}

bool ComputerOpponent::mustAct() const
{
    return m_match.game().hasBoard() && !m_match.over() && !m_failed &&
           m_match.game().toAct() == m_settings.colour;
}

void ComputerOpponent::personClicked()
{
    // A hint is for the turn as it stood when it was asked.
    if (m_hint != 0)
        dropSearch();
    m_sinceClick.restart();
    play();
}

void ComputerOpponent::restart()
{
    dropSearch();
    m_stopped = false;
    m_failed = false;
    m_sinceClick.restart();
    play();
}

void ComputerOpponent::stop()
{
    m_stopped = true;
    dropSearch();
}

void ComputerOpponent::dropSearch()
{
    ++m_generation;
    m_worker.stop();
    m_pause.stop();
    m_clicks.clear();
    m_thinking = false;
    m_hint = 0;
}

bool ComputerOpponent::canHint() const
{
    return !m_stopped && !m_failed && !m_match.over() && !hasTurn() && m_match.game().hasBoard();
}

void ComputerOpponent::findHint()
{
    if (!canHint())
        return;
    SearchLimits limits = forWindow(limitsFor(Level::Hard), m_match);
    limits.time = std::min(limits.time, LongestHint);
    m_hint = ++m_generation;
    m_worker.think(m_match.game(), m_match.repeatable(), limits, m_hint);
}

void ComputerOpponent::play()
{
    if (m_stopped || m_thinking || !m_clicks.empty() || !mustAct())
        return;
    m_thinking = true;
    m_worker.think(m_match.game(), m_match.repeatable(), forWindow(m_settings.limits, m_match),
                   m_generation);
}

void ComputerOpponent::answer(std::uint64_t generation, const std::vector<int>& points)
{
    if (generation != m_generation)
        return; // asked for a game that is no more
    if (generation == m_hint) {
        m_hint = 0;
        emit hintFound(points);
        return;
    }
    m_thinking = false;
    m_clicks.assign(points.begin(), points.end());
    if (m_clicks.empty())
        return;
    const auto waited = std::chrono::milliseconds(m_sinceClick.elapsed());
    m_pause.start(std::max(std::chrono::milliseconds(0), m_settings.movePause - waited));
}

void ComputerOpponent::searchFailed(std::uint64_t generation, const QString& what)
{
    if (generation != m_generation)
        return;
    // Waiting for a move that will not come would hold the game for ever; the person plays on
    // for both sides instead.
    dropSearch();
    m_failed = true;
    emit failed(what);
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
        emit clickPoint(point);
        // The end box of a win waits for the person, who may start a new game meanwhile.
        if (generation != m_generation)
            return;
        if (m_match.over()) {
            m_clicks.clear();
            return;
        }
        if (!m_clicks.empty() && m_match.game().takeOwedBy() == m_settings.colour) {
            m_pause.start(m_settings.takePause);
            return;
        }
    }
    // Normally the person's turn now; should the move have left the turn unfinished, think again.
    play();
}

} // namespace mlyn
