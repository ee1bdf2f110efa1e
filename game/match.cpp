#include "match.h"

#include "nullview.h"

#include <algorithm>

namespace mlyn {

namespace {

using Position = Match::Position;

std::uint32_t bit(int point) { return std::uint32_t(1) << point; }

// Why the loser of a won game lost.
Ending endingOf(const Game& game, int loser)
{
    if ((loser == Blue ? game.HRAC1 : game.HRAC2) < 3)
        return Ending::FewerThanThree;
    return game.blocked(Blue) && game.blocked(Red) ? Ending::BothBlocked : Ending::NoMove;
}

bool sameBoard(const Position& a, const Position& b)
{
    return a.blue == b.blue && a.red == b.red && a.toAct() == b.toAct();
}

} // namespace

std::string_view Outcome::result() const
{
    if (!over())
        return "*";
    return winner == Blue ? "1-0" : winner == Red ? "0-1" : "1/2-1/2";
}

std::string_view markText(TurnNote::Mark mark) { return mark == TurnNote::Blunder ? "??" : "?"; }

const TurnNote* noteOn(const std::vector<TurnNote>& notes, const std::vector<TurnChange>& turns,
                       std::size_t index)
{
    if (index >= turns.size())
        return nullptr;
    for (auto note = notes.rbegin(); note != notes.rend(); ++note) {
        if (note->index == index && note->turn == turns[index])
            return &*note;
    }
    return nullptr;
}

Match::Position positionOf(const Game& game)
{
    Position position;
    for (int p = 1; p <= PointCount; ++p) {
        if (game.A[p].HRAC == Blue)
            position.blue |= bit(p);
        else if (game.A[p].HRAC == Red)
            position.red |= bit(p);
    }
    position.POLOZENE = game.POLOZENE;
    position.HRAC1 = std::int8_t(game.HRAC1);
    position.HRAC2 = std::int8_t(game.HRAC2);
    position.Z = std::int8_t(game.Z);
    position.Z2 = std::int8_t(game.Z2);
    return position;
}

GameState stateAt(const Game& game, const Match::Position& position)
{
    GameState state = game.state();
    for (int p = 1; p <= PointCount; ++p)
        state.A[p].HRAC = (position.blue & bit(p)) ? Blue : (position.red & bit(p)) ? Red : Empty;
    state.POLOZENE = position.POLOZENE;
    state.HRAC1 = position.HRAC1;
    state.HRAC2 = position.HRAC2;
    state.Z = position.Z;
    state.Z2 = position.Z2;
    state.OZNACENE = false;
    return state;
}

void Match::start()
{
    m_state = State{};
    m_state.starts.push_back(positionOf(*m_game));
    decide();
}

bool Match::click(int x, int y)
{
    if (over() || m_state.starts.empty())
        return false;
    m_game->click(x, y);
    settle();
    return true;
}

Match::Played Match::play(const TurnChange& turn)
{
    if (over())
        return Played::AfterTheEnd;
    if (m_state.starts.empty() || midTurn() || m_game->toAct() != turn.player)
        return Played::Illegal;
    const std::vector<int> clicks = clicksOf(turn);
    if (clicks.empty() ||
        std::any_of(clicks.begin(), clicks.end(), [](int p) { return p < 1 || p > PointCount; }))
        return Played::Illegal;
    NullView nowhere;
    Game game(*m_game, nowhere);
    for (std::size_t i = 0; i < clicks.size(); ++i) {
        // Clicks beyond the end of the game are no part of the turn.
        if (i > 0 && game.winner() != Empty)
            return Played::Illegal;
        game.clickPoint(clicks[i]);
    }
    const bool complete = game.atTurnStart() || game.winner() != Empty;
    if (!complete && game.takeOwedBy() == turn.player && turn.taken == 0)
        return Played::TakeMissing;
    if (!complete || changeOf(m_game->A, game.A, turn.player) != turn)
        return Played::Illegal;
    m_game->restore(game.state());
    settle();
    return Played::Made;
}

bool Match::midTurn() const { return !over() && !m_game->atTurnStart(); }

void Match::settle()
{
    if (over() || !(m_game->atTurnStart() || m_game->winner() != Empty))
        return;
    const Position now = positionOf(*m_game);
    const Position& last = m_state.starts.back();
    // Every complete turn places or moves a stone, or takes one: a click that did neither left
    // the game where it was.
    if (now.POLOZENE == last.POLOZENE && now.stones() == last.stones())
        return;
    const TurnChange turn = changeOf(stateAt(*m_game, last).A, m_game->A, last.toAct());
    m_state.turns.push_back(turn);
    m_state.starts.push_back(now);
    // The turn taken back made again keeps the ones after it for redo; any other forgets them.
    if (!m_state.undone.empty()) {
        if (m_state.undone.front() == turn)
            m_state.undone.erase(m_state.undone.begin());
        else
            m_state.undone.clear();
    }
    decide();
}

void Match::decide()
{
    if (const int winner = m_game->winner(); winner != Empty) {
        const int loser = winner == Blue ? Red : Blue;
        m_state.outcome = {winner, endingOf(*m_game, loser)};
        return;
    }
    // Only the turns since the last take can repeat a position or run without a mill, and a game
    // that goes on has at most TurnsWithoutMill of them.
    const Position& now = m_state.starts.back();
    const int since = turnsWithoutMill();
    const int repeats = static_cast<int>(std::count_if(
        m_state.starts.rbegin(), m_state.starts.rbegin() + since + 1,
        [&now](const Position& s) { return now.moving() && s.moving() && sameBoard(s, now); }));
    if (repeats >= 3)
        m_state.outcome = {Empty, Ending::Repetition};
    else if (since >= TurnsWithoutMill)
        m_state.outcome = {Empty, Ending::NoMill};
}

int Match::turnsWithoutMill() const
{
    if (m_state.starts.empty())
        return 0;
    const int now = m_state.starts.back().stones();
    const auto take = std::find_if(m_state.starts.rbegin(), m_state.starts.rend(),
                                   [now](const Position& s) { return s.stones() != now; });
    return static_cast<int>(take - m_state.starts.rbegin()) - 1;
}

Message Match::status() const
{
    if (m_state.outcome.winner == Blue)
        return Message::BlueWins;
    if (m_state.outcome.winner == Red)
        return Message::RedWins;
    if (const int mill = m_game->takeOwedBy(); mill != Empty)
        return mill == Blue ? Message::BlueMill : Message::RedMill;
    const bool placing = m_game->POLOZENE < Placements;
    if (m_game->toAct() == Blue)
        return placing ? Message::BlueToPlace : Message::BlueToMove;
    return placing ? Message::RedToPlace : Message::RedToMove;
}

int Match::takeBackTarget(int player) const
{
    // At the start of a turn the game is the last start recorded, and going back means going
    // further; in the middle of one, back to where it began.
    int i = int(m_state.starts.size()) - (midTurn() ? 1 : 2);
    while (i >= 0 && m_state.starts[std::size_t(i)].toAct() != player)
        --i;
    return i;
}

bool Match::canTakeBack(int player) const { return takeBackTarget(player) >= 0; }

bool Match::takeBack(int player)
{
    const int i = takeBackTarget(player);
    if (i < 0)
        return false;
    takeBackTo(std::size_t(i));
    return true;
}

void Match::takeBackTurns(std::size_t count)
{
    if (!m_state.starts.empty())
        takeBackTo(m_state.starts.size() - 1 - std::min(count, m_state.starts.size() - 1));
}

void Match::takeBackTo(std::size_t index)
{
    auto& s = m_state;
    // The outcome goes with the turn that decided it: taking none back, a rebuilt game that was
    // over stays over.
    if (index < s.turns.size())
        s.outcome = {};
    s.undone.insert(s.undone.begin(), s.turns.begin() + long(index), s.turns.end());
    s.turns.resize(index);
    s.starts.resize(index + 1);
    m_game->restore(stateAt(*m_game, s.starts.back()));
}

bool Match::redo(int player)
{
    if (m_state.undone.empty())
        return false;
    // From the start of the turn in progress, where the turns taken back follow.
    if (midTurn())
        m_game->restore(stateAt(*m_game, m_state.starts.back()));
    do {
        // Copied, as the turn made leaves the list. It was played once, so it is legal again.
        const TurnChange next = m_state.undone.front();
        if (play(next) != Played::Made)
            return false;
    } while (!m_state.undone.empty() && !over() && m_game->toAct() != player);
    return true;
}

std::optional<TurnChange> Match::lastTurn() const
{
    if (m_state.turns.empty())
        return std::nullopt;
    return m_state.turns.back();
}

std::vector<GameState> Match::repeatable() const
{
    // The count of placements only grows and the stones only fall: no position before a
    // placement or a take comes back.
    const Position& now = m_state.starts.back();
    auto since = m_state.starts.end();
    while (since != m_state.starts.begin() && std::prev(since)->moving() &&
           std::prev(since)->stones() == now.stones())
        --since;
    std::vector<GameState> states;
    for (auto s = since; s != m_state.starts.end(); ++s)
        states.push_back(stateAt(*m_game, *s));
    return states;
}

void Match::install(State state)
{
    m_state = std::move(state);
    m_game->restore(stateAt(*m_game, m_state.starts.back()));
}

} // namespace mlyn
