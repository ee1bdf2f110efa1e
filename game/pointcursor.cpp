#include "pointcursor.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace mlyn {

namespace {

// Where one point lies from another, seen facing the direction: how far ahead, negative
// behind, and how far to either side. Wide enough for any two coordinates a board file holds.
struct Offset {
    std::int64_t ahead;
    std::int64_t aside;
};

Offset offset(const POLICKO& from, const POLICKO& to, Direction d)
{
    const std::int64_t dx = std::int64_t(to.X) - from.X;
    const std::int64_t dy = std::int64_t(to.Y) - from.Y;
    switch (d) {
    case Direction::Left:
        return {-dx, std::abs(dy)};
    case Direction::Right:
        return {dx, std::abs(dy)};
    case Direction::Up:
        return {-dy, std::abs(dx)};
    case Direction::Down:
        break;
    }
    return {dy, std::abs(dx)};
}

// How far the cursor would jump. Each pixel aside weighs twice a pixel ahead: at equal weights a
// point one step aside ties with one straight ahead two steps away, so that Right from c4 would
// land on d5, by its lower number, rather than on e4 across the board's empty middle; at twice
// the straight one wins, and a diagonal neighbour still beats a point more than three times as
// far straight ahead.
std::int64_t score(const Offset& o) { return o.ahead + 2 * o.aside; }

} // namespace

int pointInDirection(const Board& board, int from, Direction d)
{
    // A line running that way is what a player follows with the eye, even where another point
    // lies as near: Down from a7 goes to a4, not to b6.
    for (const int n : board[from].KAM) {
        if (n == 0)
            continue;
        const Offset o = offset(board[from], board[n], d);
        if (o.ahead > 0 && o.aside == 0)
            return n;
    }
    int best = from;
    std::int64_t bestScore = 0;
    for (int p = 1; p <= PointCount; ++p) {
        const Offset o = offset(board[from], board[p], d);
        if (o.ahead > 0 && (best == from || score(o) < bestScore)) {
            best = p;
            bestScore = score(o);
        }
    }
    return best;
}

std::optional<int> TypedName::type(char c)
{
    // The names are written in small letters; a capital is the same file.
    c = char(std::tolower(static_cast<unsigned char>(c)));
    const auto begunBy = [this](const std::string& typed) {
        for (int p = 1; p <= PointCount; ++p) {
            if (m_names.name(p).starts_with(typed))
                return true;
        }
        return false;
    };
    m_typed += c;
    if (!begunBy(m_typed))
        m_typed = begunBy(std::string(1, c)) ? std::string(1, c) : std::string();
    if (const int p = m_names.point(m_typed); p != 0)
        return p;
    return std::nullopt;
}

} // namespace mlyn
