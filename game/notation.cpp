/*
 * Turns board points and complete turns into text and back. The constructor settles one name for
 * each point, and everything else works from that table: writing looks a name up by its point,
 * reading searches the table for the name. A text should therefore be read with names built from
 * the board it was written for. Point 0 stands for an absent part of a turn in both directions.
 */
#include "notation.h"

#include "game.h"

#include <algorithm>
#include <set>

namespace mlyn {

namespace {

// These limits keep each half of a name to one character: 'a' + 25 is still a letter and '0' + 9
// still a digit.
constexpr int MostFiles = 26;
constexpr int MostRanks = 9;

// The position of v among the distinct values, from 0.
int indexOf(const std::set<std::int32_t>& values, std::int32_t v)
{
    return int(std::distance(values.begin(), values.find(v)));
}

} // namespace

PointNames::PointNames(const Board& board)
{
    std::set<std::int32_t> xs, ys;
    for (int p = 1; p <= PointCount; ++p) {
        xs.insert(board[p].X);
        ys.insert(board[p].Y);
    }
    // Two points with equal x and y would share a name; the second ends the loop, and the names
    // given so far are overwritten by numbers below.
    std::set<std::string> seen;
    m_onGrid = int(xs.size()) <= MostFiles && int(ys.size()) <= MostRanks;
    for (int p = 1; p <= PointCount && m_onGrid; ++p) {
        // y grows downwards on the board surface, ranks upwards.
        const int rank = int(ys.size()) - indexOf(ys, board[p].Y);
        // With seven distinct y values the top row has index 0 and rank 7 - 0 = 7, the bottom one
        // index 6 and rank 1.
        m_names[std::size_t(p)] = {char('a' + indexOf(xs, board[p].X)), char('0' + rank)};
        m_onGrid = seen.insert(m_names[std::size_t(p)]).second;
    }
    if (!m_onGrid) {
        for (int p = 1; p <= PointCount; ++p)
            m_names[std::size_t(p)] = std::to_string(p);
    }
}

int PointNames::point(std::string_view name) const
{
    for (int p = 1; p <= PointCount; ++p) {
        if (m_names[std::size_t(p)] == name)
            return p;
    }
    return 0;
}

std::string PointNames::turn(const TurnChange& change) const
{
    std::string text;
    if (change.from != 0)
        text += name(change.from) + '-';
    if (change.to != 0)
        text += name(change.to);
    if (change.taken != 0)
        text += 'x' + name(change.taken);
    return text;
}

std::optional<TurnChange> PointNames::readTurn(std::string_view text) const
{
    // An x marks the take, but it is also a file's letter on a board 24 files wide: each x is
    // tried, and the text without a take last.
    for (std::size_t x = 0; x <= text.size(); ++x) {
        const bool take = x < text.size();
        if (take && text[x] != 'x')
            continue;
        // Started afresh for each x, so a failed reading leaves nothing behind. The player keeps
        // its default, since the text does not tell the side.
        TurnChange change;
        // On a board with a file x, "x5" fails here, as "5" is no point, and is read whole in the
        // last pass.
        if (take && (change.taken = point(text.substr(x + 1))) == 0)
            continue;
        std::string_view move = text.substr(0, x);
        if (const auto dash = move.find('-'); dash != std::string_view::npos) {
            change.from = point(move.substr(0, dash));
            move = move.substr(dash + 1);
            if (change.from == 0)
                continue;
        }
        change.to = point(move);
        // A turn that only takes is written "xa7".
        const bool takeAlone = take && move.empty() && change.from == 0;
        // A missing and an unknown name both give 0, so "d2-" is refused, as is "f4-f4". Whether
        // the rules allow the turn is not looked at.
        if ((change.to != 0 && change.to != change.from) || takeAlone)
            return change;
    }
    return std::nullopt;
}

std::vector<std::string> PointNames::numberedTurns(const std::vector<TurnChange>& turns) const
{
    std::vector<std::string> written;
    int number = 1;
    for (std::size_t i = 0; i < turns.size(); ++i) {
        std::string text;
        // The number rises after red's turn, so a list that red opens reads "1. ... d6" and blue's
        // next turn gets "2. ".
        if (turns[i].player == Blue)
            text = std::to_string(number) + ". ";
        else if (i == 0)
            text = std::to_string(number) + ". ... ";
        written.push_back(text + turn(turns[i]));
        if (turns[i].player != Blue)
            ++number;
    }
    return written;
}

std::string PointNames::game(const std::vector<TurnChange>& turns) const
{
    std::string text;
    for (const std::string& t : numberedTurns(turns))
        text += (text.empty() ? "" : " ") + t;
    return text;
}

} // namespace mlyn
