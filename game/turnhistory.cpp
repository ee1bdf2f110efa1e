/*
 * Records one game as the list of its states between complete turns, and tells from it what can be
 * taken back, what was played and whether the game is drawn. start must come first and lays down
 * the opening state, so n turns make n + 1 states; update adds one when a click has completed a
 * turn. Taking back moves states from the end of m_states to the front of m_undone, and redo moves
 * them back. playTurn clicks on the game alone, so a history learns of its turn only through
 * update.
 */
#include "turnhistory.h"

#include <algorithm>

namespace mlyn {

namespace {

bool sameOwners(const Board& a, const Board& b)
{
    return std::equal(a.begin() + 1, a.end(), b.begin() + 1,
                      [](const POLICKO& p, const POLICKO& q) { return p.HRAC == q.HRAC; });
}

} // namespace

// A changed point gets one part only: now the player's, it is to; formerly the player's, it is
// from; any other that became empty is taken.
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

std::vector<int> clicksOf(const TurnChange& turn)
{
    std::vector<int> clicks;
    for (const int point : {turn.from, turn.to, turn.taken}) {
        if (point != 0)
            clicks.push_back(point);
    }
    return clicks;
}

bool playTurn(Game& game, const TurnChange& turn)
{
    // Refused before any click, so the game is untouched.
    if (game.winner() != Empty || !game.atTurnStart() || game.toAct() != turn.player)
        return false;
    const Board before = game.A;
    const std::vector<int> clicks = clicksOf(turn);
    if (std::any_of(clicks.begin(), clicks.end(), [](int p) { return p < 1 || p > PointCount; }))
        return false;
    for (const int point : clicks)
        game.clickPoint(point);
    const TurnChange made = changeOf(before, game.A, turn.player);
    // A turn left with a take still pending, because the change names no stone to take, is not
    // complete and returns false.
    return (game.atTurnStart() || game.winner() != Empty) && made.from == turn.from &&
           made.to == turn.to && made.taken == turn.taken;
}

int TurnHistory::stones(const State& s) { return s.game.HRAC1 + s.game.HRAC2; }

TurnHistory::State TurnHistory::stateOf(const Game& game, Message status)
{
    return {game.state(), status, game.toAct()};
}

void TurnHistory::start(const Game& game, Message status)
{
    m_states.clear();
    m_undone.clear();
    m_states.push_back(stateOf(game, status));
}

bool TurnHistory::update(const Game& game, Message status)
{
    if (m_states.empty() || !game.atTurnStart())
        return false;
    // Every complete turn places or moves a stone, or takes one: a click that did neither left
    // the game where it was.
    const GameState& last = m_states.back().game;
    if (game.POLOZENE == last.POLOZENE && game.HRAC1 == last.HRAC1 && game.HRAC2 == last.HRAC2)
        return false;
    m_states.push_back(stateOf(game, status));
    // The turn taken back made again keeps the ones after it for redo; any other forgets them.
    if (!m_undone.empty()) {
        // Only the earliest turn taken back can be the one just made, since both start from the
        // last recorded state.
        const GameState& undone = m_undone.front().game;
        if (sameOwners(undone.A, game.A) && undone.POLOZENE == game.POLOZENE &&
            undone.HRAC1 == game.HRAC1 && undone.HRAC2 == game.HRAC2)
            m_undone.erase(m_undone.begin());
        else
            m_undone.clear();
    }
    return true;
}

int TurnHistory::takeBackTarget(const Game& game, int player) const
{
    // At the start of a turn the game is the last state recorded, and going back means going
    // further; in the middle of one, back to where it began.
    int i = int(m_states.size()) - (game.atTurnStart() ? 2 : 1);
    // With Blue, Red, Blue to act in three states and a turn about to start, the search begins at
    // index 1 and for Blue ends at 0.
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
    return takeBackTo(game, std::size_t(i));
}

std::optional<Message> TurnHistory::takeBackTurns(Game& game, std::size_t count)
{
    if (m_states.empty())
        return std::nullopt;
    // Clamped before subtracting, since the sizes are unsigned: of 5 states, count 2 goes back to
    // index 2 and count 9 to index 0.
    return takeBackTo(game, m_states.size() - 1 - std::min(count, m_states.size() - 1));
}

Message TurnHistory::takeBackTo(Game& game, std::size_t index)
{
    game.restore(m_states[index].game);
    // The states after index go in front of those taken back earlier, which keeps m_undone in
    // playing order; they must be copied before resize drops them.
    m_undone.insert(m_undone.begin(), m_states.begin() + long(index) + 1, m_states.end());
    m_states.resize(index + 1);
    return m_states[index].status;
}

std::optional<Message> TurnHistory::redo(Game& game, int player)
{
    if (m_undone.empty())
        return std::nullopt;
    std::size_t n = 0;
    // Takes at least one state and stops after one where the player is to act: from Red, Blue,
    // Red, redo for Blue takes two.
    while (n < m_undone.size() && (n == 0 || m_undone[n - 1].toAct != player))
        ++n;
    m_states.insert(m_states.end(), m_undone.begin(), m_undone.begin() + long(n));
    m_undone.erase(m_undone.begin(), m_undone.begin() + long(n));
    game.restore(m_states.back().game);
    return m_states.back().status;
}

Draw TurnHistory::draw() const
{
    if (m_states.empty())
        return Draw::None;
    const State& last = m_states.back();
    if (last.game.POLOZENE > Placements) {
        // The last state counts itself, so two earlier ones make the third.
        const auto same = std::count_if(m_states.begin(), m_states.end(), [&](const State& s) {
            return s.game.POLOZENE > Placements && s.toAct == last.toAct &&
                   sameOwners(s.game.A, last.game.A);
        });
        if (same >= 3)
            return Draw::Repetition;
    }
    // A mill takes a stone in the same turn, so the turns without one are those since the count
    // of stones last fell.
    const auto run = std::find_if(m_states.rbegin(), m_states.rend(),
                                  [&](const State& s) { return stones(s) != stones(last); });
    // run stops at the latest state with another count, so 101 states with equal counts are 100
    // turns.
    if (run - m_states.rbegin() - 1 >= TurnsWithoutMill)
        return Draw::NoMill;
    return Draw::None;
}

std::optional<TurnChange> TurnHistory::lastTurn() const
{
    const std::size_t n = m_states.size();
    if (n < 2)
        return std::nullopt;
    // The side to act in the earlier state made the turn; the later state names who comes next.
    return changeOf(m_states[n - 2].game.A, m_states[n - 1].game.A, m_states[n - 2].toAct);
}

std::vector<TurnChange> TurnHistory::turns() const
{
    std::vector<TurnChange> turns;
    for (std::size_t i = 1; i < m_states.size(); ++i)
        turns.push_back(
            changeOf(m_states[i - 1].game.A, m_states[i].game.A, m_states[i - 1].toAct));
    return turns;
}

std::vector<TurnChange> TurnHistory::undoneTurns() const
{
    std::vector<TurnChange> turns;
    const State* before = m_states.empty() ? nullptr : &m_states.back();
    for (const State& s : m_undone) {
        if (before)
            turns.push_back(changeOf(before->game.A, s.game.A, before->toAct));
        before = &s;
    }
    return turns;
}

std::vector<GameState> TurnHistory::repeatable() const
{
    // The count of placements only grows and the stones only fall: no state before a placement
    // or a take comes back.
    const auto cannotReturn = [&](const State& s) {
        return s.game.POLOZENE <= Placements || stones(s) != stones(m_states.back());
    };
    // base() gives the position just after the state found, so that state is left out; when the
    // last state is itself in the placing phase, the result is empty.
    const auto since = std::find_if(m_states.rbegin(), m_states.rend(), cannotReturn).base();
    std::vector<GameState> states;
    for (auto s = since; s != m_states.end(); ++s)
        states.push_back(s->game);
    return states;
}

} // namespace mlyn
