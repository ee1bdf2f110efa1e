#include "positiontag.h"

#include "recordtext.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <optional>
#include <vector>

namespace mlyn {

namespace {

std::uint32_t bit(int point) { return std::uint32_t(1) << point; }

// The bits of the board's points, 1 to PointCount.
constexpr std::uint32_t OnPoints = ((std::uint32_t(1) << PointCount) - 1) << 1;

std::string colourWord(int player) { return player == Blue ? "blue" : "red"; }

RecordError fault(RecordError::Kind kind, std::string_view word)
{
    return RecordError{kind, 0, std::string(word)};
}

// A count of stones: digits only, as large as it is up to a bound past any count the rules allow;
// -1 for a word of anything else.
int countOf(std::string_view word)
{
    int count = word.empty() ? -1 : 0;
    for (const char c : word) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return -1;
        count = std::min(count * 10 + (c - '0'), 100);
    }
    return count;
}

// Whether a is b, written in any case; b is in lower case.
bool sameLetters(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == y;
           });
}

// The text's fields between its slashes.
std::vector<std::string_view> fieldsOf(std::string_view text)
{
    std::vector<std::string_view> fields;
    for (std::size_t from = 0;;) {
        const std::size_t slash = text.find('/', from);
        fields.push_back(text.substr(from, slash == std::string_view::npos ? slash : slash - from));
        if (slash == std::string_view::npos)
            return fields;
        from = slash + 1;
    }
}

// The player's stones a field names put into the set-up; or the first name that is no point of
// the board's or is taken already.
std::optional<RecordError> placeStones(std::string_view field, int player, const PointNames& names,
                                       SetUp& setUp)
{
    std::vector<std::string_view> points = wordsOf(field);
    if (points.size() == 1 && points[0] == "-")
        points.clear();
    for (const std::string_view name : points) {
        const int p = names.point(name);
        if (p == 0)
            return fault(RecordError::NotAPoint, name);
        if ((setUp.blue | setUp.red) & bit(p))
            return fault(RecordError::SharedPoint, name);
        (player == Blue ? setUp.blue : setUp.red) |= bit(p);
    }
    return std::nullopt;
}

} // namespace

std::variant<Match::Position, RecordError> setUpPosition(const SetUp& setUp,
                                                         const PointNames& names)
{
    if (setUp.blueInHand < 0 || setUp.redInHand < 0 || (setUp.toAct != Blue && setUp.toAct != Red))
        return fault(RecordError::PositionForm, {});
    if (const std::uint32_t shared = setUp.blue & setUp.red)
        return fault(RecordError::SharedPoint, names.name(std::countr_zero(shared)));
    if ((setUp.blue | setUp.red) & ~OnPoints)
        return fault(RecordError::NotAPoint, {});
    // A count past nine is too many whatever it is, and kept from overflowing by the bound.
    const int blueHand = std::min(setUp.blueInHand, StonesPerPlayer + 1);
    const int redHand = std::min(setUp.redInHand, StonesPerPlayer + 1);
    const int inPlay[] = {std::popcount(setUp.blue) + blueHand, std::popcount(setUp.red) + redHand};
    for (const int player : {Blue, Red}) {
        if (inPlay[player - 1] > StonesPerPlayer)
            return fault(RecordError::TooManyStones, colourWord(player));
    }
    Match::Position position;
    position.blue = setUp.blue;
    position.red = setUp.red;
    if (blueHand + redHand > 0) {
        // Blue places first, so blue has as many stones in hand as red, or one fewer after its
        // placement.
        const int placing = blueHand == redHand ? Blue : redHand == blueHand + 1 ? Red : Empty;
        if (placing != setUp.toAct)
            return fault(RecordError::InHand, {});
        position.POLOZENE = Placements - blueHand - redHand;
    } else {
        position.POLOZENE = setUp.toAct == Blue ? Placements + 1 : Placements + 2;
    }
    for (const int player : {Blue, Red}) {
        if (inPlay[player - 1] < 3)
            return fault(RecordError::TooFewStones, colourWord(player));
    }
    position.HRAC1 = std::int8_t(inPlay[0]);
    position.HRAC2 = std::int8_t(inPlay[1]);
    return position;
}

std::string positionText(const Match::Position& position, const PointNames& names)
{
    const auto points = [&](std::uint32_t stones) {
        std::string text;
        for (int p = 1; p <= PointCount; ++p) {
            if (stones & bit(p))
                text += (text.empty() ? "" : " ") + names.name(p);
        }
        return text.empty() ? std::string("-") : text;
    };
    return points(position.blue) + " / " + points(position.red) + " / " +
           std::to_string(Game::inHandAt(position.POLOZENE, Blue)) + ' ' +
           std::to_string(Game::inHandAt(position.POLOZENE, Red)) + " / " +
           colourWord(position.toAct());
}

std::variant<Match::Position, RecordError> readPosition(std::string_view text,
                                                        const PointNames& names)
{
    const std::vector<std::string_view> fields = fieldsOf(text);
    if (fields.size() != 4)
        return fault(RecordError::PositionForm, text);
    const std::vector<std::string_view> hand = wordsOf(fields[2]);
    const std::vector<std::string_view> side = wordsOf(fields[3]);
    SetUp setUp;
    setUp.blueInHand = hand.size() == 2 ? countOf(hand[0]) : -1;
    setUp.redInHand = hand.size() == 2 ? countOf(hand[1]) : -1;
    setUp.toAct = side.size() != 1               ? Empty
                  : sameLetters(side[0], "blue") ? Blue
                  : sameLetters(side[0], "red")  ? Red
                                                 : Empty;
    if (setUp.blueInHand < 0 || setUp.redInHand < 0 || setUp.toAct == Empty)
        return fault(RecordError::PositionForm, text);
    for (const int player : {Blue, Red}) {
        if (std::optional<RecordError> error =
                placeStones(fields[player == Blue ? 0 : 1], player, names, setUp))
            return std::move(*error);
    }
    return setUpPosition(setUp, names);
}

bool emptyStart(const Match::Position& position)
{
    return position.blue == 0 && position.red == 0 && position.POLOZENE == 0 &&
           position.HRAC1 == StonesPerPlayer && position.HRAC2 == StonesPerPlayer;
}

} // namespace mlyn
