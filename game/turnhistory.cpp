#include "turnhistory.h"

#include <algorithm>

namespace mlyn {

namespace {

bool atTurnStart(const Game& game) { return !game.OZNACENE && game.JEMLYN(game.Z) == 0; }

bool sameOwners(const Board& a, const Board& b)
{
    return std::equal(a.begin() + 1, a.end(), b.begin() + 1,
                      [](const POLICKO& p, const POLICKO& q) { return p.HRAC == q.HRAC; });
}

} // namespace

TurnChange changeOf(const Board& before, const Board& after, int player)
{
    TurnChange change;
    change.player = player;
    for (int p = 1; p <= PointCount; ++p) {
        const int was = before[p].HRAC;
        const int is = after[p].HRAC;
        if (was == is)
            continue;
        if (is == player)
            change.to = p;
        else if (was == player)
            change.from = p;
        else if (is == Empty)
            change.taken = p;
    }
    return change;
}

TurnHistory::State TurnHistory::stateOf(const Game& game, Message status)
{
    return {game.A,     game.SURX,  game.SURY,     game.Z, game.Z2,
            game.HRAC1, game.HRAC2, game.POLOZENE, status, game.toAct()};
}

void TurnHistory::start(const Game& game, Message status)
{
    m_states.clear();
    m_states.push_back(stateOf(game, status));
}

bool TurnHistory::update(const Game& game, Message status)
{
    if (m_states.empty() || !atTurnStart(game))
        return false;
    // Every complete turn places or moves a stone, or takes one: a click that did neither left
    // the game where it was.
    const State& last = m_states.back();
    if (game.POLOZENE == last.POLOZENE && game.HRAC1 == last.HRAC1 && game.HRAC2 == last.HRAC2)
        return false;
    m_states.push_back(stateOf(game, status));
    return true;
}

int TurnHistory::takeBackTarget(const Game& game, int player) const
{
    // At the start of a turn the game is the last state recorded, and going back means going
    // further; in the middle of one, back to where it began.
    int i = int(m_states.size()) - (atTurnStart(game) ? 2 : 1);
    while (i >= 0 && m_states[i].toAct != player)
        --i;
    return i;
}

bool TurnHistory::canTakeBack(const Game& game, int player) const
{
    return takeBackTarget(game, player) >= 0;
}

std::optional<Message> TurnHistory::takeBack(Game& game, int player)
{
    const int i = takeBackTarget(game, player);
    if (i < 0)
        return std::nullopt;
    const State& s = m_states[i];
    game.A = s.A;
    game.SURX = s.SURX;
    game.SURY = s.SURY;
    game.Z = s.Z;
    game.Z2 = s.Z2;
    game.HRAC1 = s.HRAC1;
    game.HRAC2 = s.HRAC2;
    game.POLOZENE = s.POLOZENE;
    game.OZNACENE = false;
    const Message status = s.status;
    m_states.resize(i + 1);
    return status;
}

Draw TurnHistory::draw() const
{
    if (m_states.empty())
        return Draw::None;
    const State& last = m_states.back();
    if (last.POLOZENE > Placements) {
        const auto same = std::count_if(m_states.begin(), m_states.end(), [&](const State& s) {
            return s.POLOZENE > Placements && s.toAct == last.toAct && sameOwners(s.A, last.A);
        });
        if (same >= 3)
            return Draw::Repetition;
    }
    // A mill takes a stone in the same turn, so the turns without one are those since the count
    // of stones last fell.
    const int stones = last.HRAC1 + last.HRAC2;
    const auto run = std::find_if(m_states.rbegin(), m_states.rend(),
                                  [&](const State& s) { return s.HRAC1 + s.HRAC2 != stones; });
    if (run - m_states.rbegin() - 1 >= TurnsWithoutMill)
        return Draw::NoMill;
    return Draw::None;
}

std::optional<TurnChange> TurnHistory::lastTurn() const
{
    const std::size_t n = m_states.size();
    if (n < 2)
        return std::nullopt;
    return changeOf(m_states[n - 2].A, m_states[n - 1].A, m_states[n - 2].toAct);
}

} // namespace mlyn
