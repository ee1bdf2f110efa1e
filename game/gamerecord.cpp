#include "gamerecord.h"

#include "nullview.h"

#include <algorithm>
#include <cctype>

namespace mlyn {

namespace {

constexpr std::size_t LineWidth = 80;
constexpr std::string_view Results[] = {"1-0", "0-1", "1/2-1/2", "*"};

bool isResult(std::string_view word)
{
    return std::find(std::begin(Results), std::end(Results), word) != std::end(Results);
}

bool validUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int extra = c < 0x80           ? 0
                          : (c >> 5) == 0x6  ? 1
                          : (c >> 4) == 0xe  ? 2
                          : (c >> 3) == 0x1e ? 3
                                             : -1;
        if (extra < 0 || text.size() - i <= std::size_t(extra))
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + std::size_t(k)]) >> 6) != 0x2)
                return false;
        }
        i += std::size_t(extra) + 1;
    }
    return true;
}

// Walks the text word by word, knowing the line of each.
class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    int line() const { return m_line; }
    bool atEnd()
    {
        skipSpace();
        return m_at >= m_text.size();
    }
    char peek() const { return m_text[m_at]; }

    // Skips blanks, line ends and comments; false when a comment is not closed.
    bool skip()
    {
        for (;;) {
            skipSpace();
            if (m_at >= m_text.size() || m_text[m_at] != '{')
                return true;
            const std::size_t close = m_text.find('}', m_at);
            if (close == std::string_view::npos)
                return false;
            m_line +=
                int(std::count(m_text.begin() + long(m_at), m_text.begin() + long(close), '\n'));
            m_at = close + 1;
        }
    }

    std::string_view word()
    {
        const std::size_t begin = m_at;
        while (m_at < m_text.size() && !std::isspace(static_cast<unsigned char>(m_text[m_at])) &&
               m_text[m_at] != '{')
            ++m_at;
        return m_text.substr(begin, m_at - begin);
    }

    // A tag line from its "[": its name and value, or false when it is not closed on its line.
    bool tag(std::string& name, std::string& value)
    {
        ++m_at; // the "["
        name.clear();
        value.clear();
        while (m_at < m_text.size() &&
               (std::isalnum(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '_'))
            name += m_text[m_at++];
        while (m_at < m_text.size() && m_text[m_at] == ' ')
            ++m_at;
        if (name.empty() || m_at >= m_text.size() || m_text[m_at] != '"')
            return false;
        for (++m_at; m_at < m_text.size() && m_text[m_at] != '"'; ++m_at) {
            if (m_text[m_at] == '\\' && m_at + 1 < m_text.size())
                ++m_at;
            // A tag is one line, an escaped line end included.
            if (m_text[m_at] == '\n')
                return false;
            value += m_text[m_at];
        }
        if (m_at >= m_text.size())
            return false;
        ++m_at; // the closing quote
        while (m_at < m_text.size() && m_text[m_at] == ' ')
            ++m_at;
        if (m_at >= m_text.size() || m_text[m_at] != ']')
            return false;
        ++m_at;
        return true;
    }

private:
    void skipSpace()
    {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at]))) {
            m_line += m_text[m_at] == '\n';
            ++m_at;
        }
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    int m_line = 1;
};

// A word without the turn number before it ("12." or "12..."): what is left, maybe nothing.
std::string_view withoutNumber(std::string_view word)
{
    std::size_t digits = 0;
    while (digits < word.size() && std::isdigit(static_cast<unsigned char>(word[digits])))
        ++digits;
    std::size_t dots = digits;
    while (dots < word.size() && word[dots] == '.')
        ++dots;
    // "..." alone stands for blue's turn when a record starts with red's.
    return dots > digits ? word.substr(dots) : word;
}

bool sameChange(const TurnChange& a, const TurnChange& b)
{
    return a.from == b.from && a.to == b.to && a.taken == b.taken;
}

std::string escaped(std::string_view value)
{
    std::string text;
    for (const char c : value) {
        if (c == '"' || c == '\\')
            text += '\\';
        text += c == '\n' ? ' ' : c;
    }
    return text;
}

} // namespace

std::string GameRecord::tag(std::string_view name) const
{
    for (const auto& [n, value] : tags) {
        if (n == name)
            return value;
    }
    return {};
}

void GameRecord::setTag(std::string_view name, std::string_view value)
{
    for (auto& [n, v] : tags) {
        if (n == name) {
            v = value;
            return;
        }
    }
    tags.emplace_back(name, value);
}

std::string writeRecord(const GameRecord& record, const PointNames& names)
{
    std::string text;
    for (const auto& [name, value] : record.tags)
        text += '[' + name + " \"" + escaped(value) + "\"]\n";
    if (!record.tags.empty())
        text += '\n';
    std::string line;
    const auto add = [&](const std::string& word) {
        if (!line.empty() && line.size() + 1 + word.size() > LineWidth) {
            text += line + '\n';
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    };
    for (const std::string& turn : names.numberedTurns(record.turns))
        add(turn);
    if (const std::string result = record.tag("Result"); isResult(result))
        add(result);
    if (!line.empty())
        text += line + '\n';
    return text;
}

std::variant<GameRecord, RecordError> readRecord(std::string_view text, const Board& board)
{
    if (text.size() > MaxRecordBytes)
        return RecordError{RecordError::TooLarge, 0, {}};
    if (!validUtf8(text))
        return RecordError{RecordError::NotUtf8, 0, {}};
    // A byte order mark is no part of the record.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);

    GameRecord record;
    Reader in(text);
    const PointNames names(board);
    NullView view;
    Game game(view);
    game.start(board);
    bool ended = false; // a result was written
    for (;;) {
        if (!in.skip())
            return RecordError{RecordError::CommentNotClosed, in.line(), {}};
        if (in.atEnd())
            break;
        const int line = in.line();
        if (in.peek() == '[' && record.turns.empty() && !ended) {
            std::string name, value;
            if (!in.tag(name, value))
                return RecordError{RecordError::TagNotClosed, line, {}};
            record.setTag(name, value);
            continue;
        }
        const std::string_view word = in.word();
        const std::string_view rest = withoutNumber(word);
        if (rest.empty())
            continue;
        if (ended)
            return RecordError{RecordError::AfterTheEnd, line, std::string(word)};
        if (isResult(rest)) {
            ended = true;
            continue;
        }
        const std::optional<TurnChange> turn = names.readTurn(rest);
        if (!turn) {
            // A word of letters and digits alone names a point the board does not have.
            const bool pointLike =
                std::all_of(rest.begin(), rest.end(),
                            [](char c) {
                                return std::isalnum(static_cast<unsigned char>(c)) || c == '-' ||
                                       c == 'x';
                            }) &&
                std::isalnum(static_cast<unsigned char>(rest.front()));
            return RecordError{pointLike ? RecordError::NotAPoint : RecordError::NotATurn, line,
                               std::string(rest)};
        }
        if (game.winner() != Empty)
            return RecordError{RecordError::AfterTheEnd, line, std::string(rest)};
        const GameState before = game.state();
        const int mover = game.toAct();
        if (turn->from != 0)
            game.clickPoint(turn->from);
        if (turn->to != 0)
            game.clickPoint(turn->to);
        const bool owed = game.takeOwedBy() == mover && game.winner() == Empty;
        if (owed && turn->taken == 0) {
            in.skip();
            const bool last = in.atEnd();
            return RecordError{last ? RecordError::CutOff : RecordError::IllegalTurn, line,
                               std::string(rest)};
        }
        if (owed)
            game.clickPoint(turn->taken);
        const TurnChange made = changeOf(before.A, game.A, mover);
        const bool complete = game.atTurnStart() || game.winner() != Empty;
        if (!complete || !sameChange(made, *turn))
            return RecordError{RecordError::IllegalTurn, line, std::string(rest)};
        record.turns.push_back(made);
    }
    if (record.turns.empty() && record.tags.empty())
        return RecordError{RecordError::Empty, 0, {}};
    return record;
}

} // namespace mlyn
