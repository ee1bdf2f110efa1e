#include "recordreader.h"

#include "notation.h"
#include "nullview.h"
#include "positiontag.h"
#include "recordscanner.h"
#include "recordtext.h"

#include <bitset>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mlyn {

namespace {

// Well-formed UTF-8 only: the second byte's range rules out the overlong forms, the surrogates and
// the code points past U+10FFFF, which a lenient decoder would let through.
bool validUtf8(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = byte(i);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        unsigned char low = 0x80, high = 0xbf;
        if (c >= 0xc2 && c <= 0xdf) {
            extra = 1;
        } else if (c >= 0xe0 && c <= 0xef) {
            extra = 2;
            low = c == 0xe0 ? 0xa0 : low;
            high = c == 0xed ? 0x9f : high;
        } else if (c >= 0xf0 && c <= 0xf4) {
            extra = 3;
            low = c == 0xf0 ? 0x90 : low;
            high = c == 0xf4 ? 0x8f : high;
        } else {
            return false;
        }
        if (text.size() - i <= extra || byte(i + 1) < low || byte(i + 1) > high)
            return false;
        for (std::size_t k = 2; k <= extra; ++k) {
            if ((byte(i + k) >> 6) != 0x2)
                return false;
        }
        i += extra + 1;
    }
    return true;
}

// The tags' names and values together, a name given again counting with its last value only.
class TagBudget {
public:
    // False when the tag would take the tags past MaxTagBytes.
    bool fits(const Tags& tags, std::string_view name, std::string_view value)
    {
        const auto found = tags.find(name);
        const std::size_t without = found == tags.end() ? m_used : m_used - tagBytes(*found);
        if (without + name.size() + value.size() > MaxTagBytes)
            return false;
        m_used = without + name.size() + value.size();
        return true;
    }

private:
    std::size_t m_used = 0;
};

// What is wrong with a turn on `line` that closes a mill and names no take: where nothing but the
// result follows it, the record was cut off after the mill.
RecordError afterMissingTake(RecordScanner& in, int line, std::string_view turn)
{
    const RecordError illegal{RecordError::IllegalTurn, line, std::string(turn)};
    if (!in.skip())
        return RecordError{RecordError::CommentNotClosed, in.line(), {}};
    if (!in.atEnd()) {
        if (!isResult(in.word()))
            return illegal;
        if (!in.skip())
            return RecordError{RecordError::CommentNotClosed, in.line(), {}};
        if (!in.atEnd())
            return illegal;
    }
    return RecordError{RecordError::CutOff, line, std::string(turn)};
}

// The turn a "{better TURN}" comment names, not yet checked against any position.
std::optional<TurnChange> betterOf(std::string_view comment, const PointNames& names)
{
    // Most comments are free text: those are passed over before they are split into words.
    if (comment.find("better") == std::string_view::npos)
        return std::nullopt;
    const std::vector<std::string_view> words = wordsOf(comment);
    if (words.size() != 2 || words[0] != "better")
        return std::nullopt;
    return names.readTurn(words[1]);
}

// A turn of one side's by its points, each 0 to PointCount.
constexpr std::size_t TurnKeys = (PointCount + 1) * (PointCount + 1) * (PointCount + 1);
std::size_t turnKey(const TurnChange& turn)
{
    return (std::size_t(turn.from) * (PointCount + 1) + std::size_t(turn.to)) * (PointCount + 1) +
           std::size_t(turn.taken);
}

// One read of one text: the tags until the first turn or result, then the turns, each played
// through the match's door as it is read.
class RecordReading {
public:
    RecordReading(std::string_view text, const Board& board);

    std::variant<Match::State, RecordError> read();

private:
    // A tag line from its "[", taken into the match's tags.
    std::optional<RecordError> readTag();
    // Starts the match where the Position tag says, else on the empty board, once the tags are
    // read and before the first turn or result.
    std::optional<RecordError> begin();
    // A word after the tags: a turn number, a result or a turn, any of them after a number.
    std::optional<RecordError> readWord();
    // A turn's word, its number gone, played where the game stands.
    std::optional<RecordError> playTurn(std::string_view word, int line);
    // The note of the turn read last with a mark, its better turn from the comments after it.
    // Kept out of the loop that every word passes through: inlined there, it cost a megabyte of
    // turn numbers 2 % more instructions.
    [[gnu::noinline]] void settleMark();

    RecordScanner m_in;
    const PointNames m_names;
    NullView m_view;
    Game m_game;
    Match m_match;
    TagBudget m_budget;
    int m_positionLine = 0; // where the Position tag stands, whose faults begin() says
    bool m_fromPosition = false;
    bool m_begun = false;
    bool m_ended = false;   // a result was written
    bool m_redNext = false; // "..." said that red's turn follows
    // The note of the last turn read with a mark, waiting for the comments after it, and the
    // match before that turn, where its better turn must be legal.
    std::optional<TurnNote> m_marked;
    Match::State m_beforeMarked;
    std::vector<TurnNote> m_notes;
    std::vector<std::string_view> m_comments; // after the marked turn, kept only when there is one
};

RecordReading::RecordReading(std::string_view text, const Board& board)
    : m_in(text), m_names(board), m_game(m_view), m_match(m_game)
{
    m_game.start(board);
    // Whatever stands on the board now, a record starts without a stone.
    for (int p = 1; p <= PointCount; ++p)
        m_game.A[p].HRAC = Empty;
}

std::variant<Match::State, RecordError> RecordReading::read()
{
    for (;;) {
        if (!m_in.skip(m_marked ? &m_comments : nullptr))
            return RecordError{RecordError::CommentNotClosed, m_in.line(), {}};
        if (m_marked)
            settleMark();
        if (m_in.atEnd())
            break;
        const bool tag = m_in.peek() == '[' && !m_begun;
        if (std::optional<RecordError> error = tag ? readTag() : readWord())
            return std::move(*error);
    }
    if (!m_begun) {
        if (std::optional<RecordError> error = begin())
            return std::move(*error);
    }
    if (m_match.turns().empty() && m_match.tags().empty() && !m_fromPosition)
        return RecordError{RecordError::Empty, 0, {}};
    Match::State state = m_match.takeState();
    state.notes = std::move(m_notes);
    return state;
}

std::optional<RecordError> RecordReading::readTag()
{
    const int line = m_in.line();
    std::string name, value;
    switch (m_in.tag(name, value)) {
    case RecordScanner::Tag::Read:
        break;
    case RecordScanner::Tag::NotClosed:
        return RecordError{RecordError::TagNotClosed, line, {}};
    case RecordScanner::Tag::BadName:
        return RecordError{RecordError::TagName, line, std::move(name)};
    }
    Tags& tags = m_match.tags();
    if (!m_budget.fits(tags, name, value))
        return RecordError{RecordError::TagsTooLarge, line, {}};
    if (name == PositionTag)
        m_positionLine = line;
    tags.insert_or_assign(std::move(name), std::move(value));
    return std::nullopt;
}

std::optional<RecordError> RecordReading::begin()
{
    m_begun = true;
    Tags tags = std::move(m_match.tags());
    if (const auto found = tags.find(PositionTag); found != tags.end()) {
        auto position = readPosition(found->second, m_names);
        if (RecordError* error = std::get_if<RecordError>(&position)) {
            error->line = m_positionLine;
            return std::move(*error);
        }
        m_game.restore(stateAt(m_game, std::get<Match::Position>(position)));
        tags.erase(found);
        m_fromPosition = true;
    }
    m_match.start();
    m_match.tags() = std::move(tags);
    return std::nullopt;
}

std::optional<RecordError> RecordReading::readWord()
{
    const int line = m_in.line();
    const std::string_view word = m_in.word();
    const auto [rest, red] = withoutNumber(word);
    if (red)
        m_redNext = true;
    if (rest.empty())
        return std::nullopt;
    if (m_ended)
        return RecordError{RecordError::AfterTheEnd, line, std::string(word)};
    if (!m_begun) {
        if (std::optional<RecordError> error = begin())
            return error;
    }
    if (isResult(rest)) {
        m_ended = true;
        return std::nullopt;
    }
    return playTurn(rest, line);
}

std::optional<RecordError> RecordReading::playTurn(std::string_view word, int line)
{
    const auto [unmarked, mark] = withoutMark(word);
    std::optional<TurnChange> turn = m_names.readTurn(unmarked);
    if (!turn)
        return RecordError{pointLike(unmarked) ? RecordError::NotAPoint : RecordError::NotATurn,
                           line, std::string(word)};
    turn->player = m_redNext ? Red : m_game.toAct();
    m_redNext = false;
    if (mark)
        m_beforeMarked = m_match.state();
    switch (m_match.play(*turn)) {
    case Match::Played::Made:
        if (mark)
            m_marked = TurnNote{m_match.turns().size() - 1, *turn, *mark, {}};
        return std::nullopt;
    case Match::Played::AfterTheEnd:
        return RecordError{RecordError::AfterTheEnd, line, std::string(word)};
    case Match::Played::TakeMissing:
        return afterMissingTake(m_in, line, word);
    case Match::Played::Illegal:
        break;
    }
    return RecordError{RecordError::IllegalTurn, line, std::string(word)};
}

void RecordReading::settleMark()
{
    // One match before the marked turn tries every better turn named, as a turn refused leaves
    // it as it was, and tries each turn once: a megabyte of refused better turns took 60 ms, a
    // match and a game for each, and now costs little more than reading them.
    NullView nowhere;
    Game trial(m_game, nowhere);
    Match before(trial);
    bool installed = false;
    std::bitset<TurnKeys> refused;
    for (const std::string_view comment : m_comments) {
        std::optional<TurnChange> better = betterOf(comment, m_names);
        if (!better || refused[turnKey(*better)])
            continue;
        better->player = m_marked->turn.player;
        if (!installed) {
            before.install(std::move(m_beforeMarked));
            installed = true;
        }
        if (before.play(*better) == Match::Played::Made) {
            m_marked->better = *better;
            break;
        }
        refused[turnKey(*better)] = true;
    }
    m_notes.push_back(*m_marked);
    m_marked.reset();
    m_comments.clear();
}

} // namespace

std::variant<Match::State, RecordError> readRecord(std::string_view text, const Board& board)
{
    if (text.size() > MaxRecordBytes)
        return RecordError{RecordError::TooLarge, 0, {}};
    if (!validUtf8(text))
        return RecordError{RecordError::NotUtf8, 0, {}};
    // A byte order mark is no part of the record.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    return RecordReading(text, board).read();
}

} // namespace mlyn
