#include "gamerecord.h"

#include "nullview.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <sstream>

namespace mlyn {

namespace {

constexpr std::size_t LineWidth = 80;
constexpr std::string_view Results[] = {"1-0", "0-1", "1/2-1/2", "*"};
constexpr std::string_view Roster[] = {"Event", "Site",  "Date",     "Round", "Blue",
                                       "Red",   "Level", "Computer", "Result"};

bool isResult(std::string_view word)
{
    return std::find(std::begin(Results), std::end(Results), word) != std::end(Results);
}

// Well-formed UTF-8 only: the second byte's range rules out the overlong forms, the surrogates
// and the code points past U+10FFFF, which a lenient decoder would let through.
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

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)); }

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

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

    // Skips blanks, line ends and comments, whose texts go into `comments` when given; false, at
    // the comment's line, when one is not closed.
    bool skip(std::vector<std::string_view>* comments = nullptr)
    {
        for (;;) {
            skipSpace();
            if (m_at >= m_text.size() || m_text[m_at] != '{')
                return true;
            const std::size_t close = m_text.find('}', m_at);
            if (close == std::string_view::npos)
                return false;
            if (comments)
                comments->push_back(m_text.substr(m_at + 1, close - m_at - 1));
            for (; m_at < close; ++m_at)
                m_line += endsLine(m_at);
            m_at = close + 1;
        }
    }

    std::string_view word()
    {
        const std::size_t begin = m_at;
        while (m_at < m_text.size() && !isSpace(m_text[m_at]) && m_text[m_at] != '{')
            ++m_at;
        return m_text.substr(begin, m_at - begin);
    }

    enum class Tag { Read, NotClosed, BadName };
    // A tag line from its "[": its name and value. A tag is one line, an escaped line end
    // included.
    Tag tag(std::string& name, std::string& value)
    {
        ++m_at; // the "["
        const std::size_t begin = m_at;
        while (m_at < m_text.size() && !isSpace(m_text[m_at]) && m_text[m_at] != '"' &&
               m_text[m_at] != ']')
            ++m_at;
        name = m_text.substr(begin, m_at - begin);
        if (name.empty() || !std::all_of(name.begin(), name.end(), isNameChar))
            return Tag::BadName;
        value.clear();
        skipBlanks();
        if (m_at >= m_text.size() || m_text[m_at] != '"')
            return Tag::NotClosed;
        for (++m_at; m_at < m_text.size() && m_text[m_at] != '"'; ++m_at) {
            if (m_text[m_at] == '\\' && m_at + 1 < m_text.size())
                ++m_at;
            if (m_text[m_at] == '\n' || m_text[m_at] == '\r')
                return Tag::NotClosed;
            value += m_text[m_at];
        }
        if (m_at >= m_text.size())
            return Tag::NotClosed;
        ++m_at; // the closing quote
        skipBlanks();
        if (m_at >= m_text.size() || m_text[m_at] != ']')
            return Tag::NotClosed;
        ++m_at;
        return Tag::Read;
    }

private:
    // LF, CR LF and a lone CR each end a line: the CR of a CR LF is counted at its LF.
    bool endsLine(std::size_t at) const
    {
        return m_text[at] == '\n' ||
               (m_text[at] == '\r' && (at + 1 == m_text.size() || m_text[at + 1] != '\n'));
    }

    void skipSpace()
    {
        for (; m_at < m_text.size() && isSpace(m_text[m_at]); ++m_at)
            m_line += endsLine(m_at);
    }

    // Spaces and tabs within a line.
    void skipBlanks()
    {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t'))
            ++m_at;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    int m_line = 1;
};

// A word without the turn number before it: what is left, maybe nothing, and whether the number
// ended in "..." ("12...", or "..." alone), which says that the turn after it is red's.
struct Unnumbered {
    std::string_view rest;
    bool red = false;
};

Unnumbered withoutNumber(std::string_view word)
{
    std::size_t digits = 0;
    while (digits < word.size() && std::isdigit(static_cast<unsigned char>(word[digits])))
        ++digits;
    std::size_t dots = digits;
    while (dots < word.size() && word[dots] == '.')
        ++dots;
    if (dots == digits)
        return {word};
    return {word.substr(dots), dots - digits >= 3};
}

std::size_t bytesOf(const Tags::value_type& tag) { return tag.first.size() + tag.second.size(); }

// The tags' names and values together, a name given again counting with its last value only.
class TagBudget {
public:
    // False when the tag would take the tags past MaxTagBytes.
    bool fits(const Tags& tags, std::string_view name, std::string_view value)
    {
        const auto found = tags.find(name);
        const std::size_t without = found == tags.end() ? m_used : m_used - bytesOf(*found);
        if (without + name.size() + value.size() > MaxTagBytes)
            return false;
        m_used = without + name.size() + value.size();
        return true;
    }

private:
    std::size_t m_used = 0;
};

// A tag line from its "[", taken into the tags; or what is wrong with it. The line of a Position
// tag goes into positionLine, where its faults are said once the game begins.
std::optional<RecordError> readTag(Reader& in, TagBudget& budget, Tags& tags, int& positionLine)
{
    const int line = in.line();
    std::string name, value;
    switch (in.tag(name, value)) {
    case Reader::Tag::Read:
        break;
    case Reader::Tag::NotClosed:
        return RecordError{RecordError::TagNotClosed, line, {}};
    case Reader::Tag::BadName:
        return RecordError{RecordError::TagName, line, std::move(name)};
    }
    if (!budget.fits(tags, name, value))
        return RecordError{RecordError::TagsTooLarge, line, {}};
    if (name == PositionTag)
        positionLine = line;
    tags.insert_or_assign(std::move(name), std::move(value));
    return std::nullopt;
}

// A word that is no turn but of letters and digits alone names a point the board does not have.
bool pointLike(std::string_view word)
{
    return std::all_of(word.begin(), word.end(),
                       [](char c) {
                           return std::isalnum(static_cast<unsigned char>(c)) || c == '-' ||
                                  c == 'x';
                       }) &&
           std::isalnum(static_cast<unsigned char>(word.front()));
}

// What is wrong with a turn on `line` that closes a mill and names no take: where nothing but the
// result follows it, the record was cut off after the mill.
RecordError afterMissingTake(Reader& in, int line, std::string_view turn)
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

std::uint32_t bit(int point) { return std::uint32_t(1) << point; }

// A turn's word without the mark a review put after it: "d5-d6??" is d5-d6 and a blunder.
struct Marked {
    std::string_view turn;
    std::optional<TurnNote::Mark> mark;
};

Marked withoutMark(std::string_view word)
{
    for (const TurnNote::Mark mark : {TurnNote::Blunder, TurnNote::Mistake}) {
        const std::string_view text = markText(mark);
        if (word.size() > text.size() && word.ends_with(text))
            return {word.substr(0, word.size() - text.size()), mark};
    }
    return {word, std::nullopt};
}

std::vector<std::string_view> wordsOf(std::string_view text);

// The turn a "{better TURN}" comment names, not yet checked against any position.
std::optional<TurnChange> betterOf(std::string_view comment, const PointNames& names)
{
    const std::vector<std::string_view> words = wordsOf(comment);
    if (words.size() != 2 || words[0] != "better")
        return std::nullopt;
    return names.readTurn(words[1]);
}

std::vector<std::string_view> wordsOf(std::string_view text)
{
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at < text.size();) {
        if (isSpace(text[at])) {
            ++at;
            continue;
        }
        const std::size_t begin = at;
        while (at < text.size() && !isSpace(text[at]))
            ++at;
        words.push_back(text.substr(begin, at - begin));
    }
    return words;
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

std::string colourWord(int player) { return player == Blue ? "blue" : "red"; }

std::string escaped(std::string_view value)
{
    std::string text;
    for (const char c : value) {
        if (c == '"' || c == '\\')
            text += '\\';
        text += c == '\n' || c == '\r' ? ' ' : c;
    }
    return text;
}

} // namespace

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
    const auto fault = [](RecordError::Kind kind, std::string_view word) {
        return RecordError{kind, 0, std::string(word)};
    };
    std::vector<std::string_view> fields;
    for (std::size_t from = 0;;) {
        const std::size_t slash = text.find('/', from);
        fields.push_back(text.substr(from, slash == std::string_view::npos ? slash : slash - from));
        if (slash == std::string_view::npos)
            break;
        from = slash + 1;
    }
    if (fields.size() != 4)
        return fault(RecordError::PositionForm, text);
    const std::vector<std::string_view> hand = wordsOf(fields[2]);
    const std::vector<std::string_view> side = wordsOf(fields[3]);
    const int blueHand = hand.size() == 2 ? countOf(hand[0]) : -1;
    const int redHand = hand.size() == 2 ? countOf(hand[1]) : -1;
    const bool blueToAct = side.size() == 1 && sameLetters(side[0], "blue");
    if (blueHand < 0 || redHand < 0 ||
        (!blueToAct && !(side.size() == 1 && sameLetters(side[0], "red"))))
        return fault(RecordError::PositionForm, text);

    Match::Position position;
    for (const int player : {Blue, Red}) {
        std::vector<std::string_view> points = wordsOf(fields[player == Blue ? 0 : 1]);
        if (points.size() == 1 && points[0] == "-")
            points.clear();
        for (const std::string_view name : points) {
            const int p = names.point(name);
            if (p == 0)
                return fault(RecordError::NotAPoint, name);
            if ((position.blue | position.red) & bit(p))
                return fault(RecordError::SharedPoint, name);
            (player == Blue ? position.blue : position.red) |= bit(p);
        }
    }
    const int inPlay[] = {std::popcount(position.blue) + blueHand,
                          std::popcount(position.red) + redHand};
    for (const int player : {Blue, Red}) {
        if (inPlay[player - 1] > StonesPerPlayer)
            return fault(RecordError::TooManyStones, colourWord(player));
    }
    const int toAct = blueToAct ? Blue : Red;
    if (blueHand + redHand > 0) {
        // Blue places first, so blue has as many stones in hand as red, or one fewer after its
        // placement.
        const int placing = blueHand == redHand ? Blue : redHand == blueHand + 1 ? Red : Empty;
        if (placing != toAct)
            return fault(RecordError::InHand, {});
        position.POLOZENE = Placements - blueHand - redHand;
    } else {
        position.POLOZENE = toAct == Blue ? Placements + 1 : Placements + 2;
    }
    for (const int player : {Blue, Red}) {
        if (inPlay[player - 1] < 3)
            return fault(RecordError::TooFewStones, colourWord(player));
    }
    position.HRAC1 = std::int8_t(inPlay[0]);
    position.HRAC2 = std::int8_t(inPlay[1]);
    return position;
}

bool emptyStart(const Match::Position& position)
{
    return position.blue == 0 && position.red == 0 && position.POLOZENE == 0 &&
           position.HRAC1 == StonesPerPlayer && position.HRAC2 == StonesPerPlayer;
}

GameRecord recordOf(const Match::State& state)
{
    GameRecord record{state.tags, state.turns};
    record.notes = state.notes;
    if (!state.starts.empty() && !emptyStart(state.starts.front()))
        record.position = state.starts.front();
    return record;
}

std::string GameRecord::tag(std::string_view name) const
{
    const auto found = tags.find(name);
    return found == tags.end() ? std::string() : found->second;
}

void GameRecord::setTag(std::string_view name, std::string_view value)
{
    tags.insert_or_assign(std::string(name), std::string(value));
}

std::string writeRecord(const GameRecord& record, const PointNames& names)
{
    const std::string position = record.position ? positionText(*record.position, names) : "";
    const auto written = [](const Tags::value_type& tag) { return tag.first != PositionTag; };
    // What the reader would refuse is left out, the largest tags first.
    std::size_t used = position.empty() ? 0 : PositionTag.size() + position.size();
    for (const auto& tag : record.tags)
        used += written(tag) ? bytesOf(tag) : 0;
    std::vector<std::string_view> left;
    if (used > MaxTagBytes) {
        std::vector<const Tags::value_type*> bySize;
        for (const auto& tag : record.tags) {
            if (written(tag))
                bySize.push_back(&tag);
        }
        std::stable_sort(bySize.begin(), bySize.end(),
                         [](const auto* a, const auto* b) { return bytesOf(*a) > bytesOf(*b); });
        for (auto tag = bySize.begin(); used > MaxTagBytes; ++tag) {
            used -= bytesOf(**tag);
            left.push_back((*tag)->first);
        }
    }
    std::string text;
    const auto write = [&](std::string_view name, const std::string& value) {
        if (std::find(left.begin(), left.end(), name) == left.end())
            text += '[' + std::string(name) + " \"" + escaped(value) + "\"]\n";
    };
    // The tags a reader looks for first, in the order of chess's portable notation, then where
    // the game began, as chess writes its set-up there, then the rest by name.
    for (const std::string_view name : Roster) {
        if (const auto found = record.tags.find(name); found != record.tags.end())
            write(found->first, found->second);
    }
    if (!position.empty())
        write(PositionTag, position);
    for (const auto& tag : record.tags) {
        if (written(tag) &&
            std::find(std::begin(Roster), std::end(Roster), tag.first) == std::end(Roster))
            write(tag.first, tag.second);
    }
    if (!text.empty())
        text += '\n';
    std::string line;
    const auto add = [&](const std::string& word) {
        if (!line.empty() && line.size() + 1 + word.size() > LineWidth) {
            text += line + '\n';
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    };
    const std::vector<std::string> turns = names.numberedTurns(record.turns);
    for (std::size_t i = 0; i < turns.size(); ++i) {
        const TurnNote* note = noteOn(record.notes, record.turns, i);
        if (!note) {
            add(turns[i]);
            continue;
        }
        add(turns[i] + std::string(markText(note->mark)));
        if (note->better.player != Empty)
            add("{better " + names.turn(note->better) + '}');
    }
    if (const std::string result = record.tag("Result"); isResult(result))
        add(result);
    if (!line.empty())
        text += line + '\n';
    return text;
}

std::string writeKeptRecord(GameRecord record, const std::vector<TurnChange>& undone,
                            const PointNames& names)
{
    std::string words;
    for (const TurnChange& turn : undone) {
        if (!words.empty())
            words += ' ';
        words += names.turn(turn);
    }
    if (!words.empty())
        record.setTag(RedoTag, words);
    return writeRecord(record, names);
}

std::optional<std::string> takeRedoTag(Match::State& state, const Board& board)
{
    const auto tag = state.tags.find(RedoTag);
    if (tag == state.tags.end())
        return std::nullopt;
    NullView nowhere;
    Game game(nowhere);
    game.start(board);
    Match match(game);
    match.install(state);
    const PointNames names(board);
    std::istringstream words(tag->second);
    std::size_t count = 0;
    for (std::string word; words >> word; ++count) {
        std::optional<TurnChange> turn = names.readTurn(word);
        if (turn)
            turn->player = game.toAct();
        if (!turn || match.play(*turn) != Match::Played::Made)
            return word;
    }
    match.takeBackTurns(count);
    match.tags().erase(tag->first);
    state = match.takeState();
    return std::nullopt;
}

std::variant<Match::State, RecordError> readRecord(std::string_view text, const Board& board)
{
    if (text.size() > MaxRecordBytes)
        return RecordError{RecordError::TooLarge, 0, {}};
    if (!validUtf8(text))
        return RecordError{RecordError::NotUtf8, 0, {}};
    // A byte order mark is no part of the record.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);

    Reader in(text);
    const PointNames names(board);
    NullView view;
    Game game(view);
    game.start(board);
    // Whatever stands on the board now, a record starts without a stone.
    for (int p = 1; p <= PointCount; ++p)
        game.A[p].HRAC = Empty;
    Match match(game);
    TagBudget budget;
    int positionLine = 0;
    bool fromPosition = false;
    // Once the tags are read, before the first turn or result: the match starts where the
    // Position tag says, else on the empty board.
    bool begun = false;
    const auto begin = [&]() -> std::optional<RecordError> {
        begun = true;
        Tags tags = std::move(match.tags());
        if (const auto found = tags.find(PositionTag); found != tags.end()) {
            auto position = readPosition(found->second, names);
            if (RecordError* error = std::get_if<RecordError>(&position)) {
                error->line = positionLine;
                return std::move(*error);
            }
            game.restore(stateAt(game, std::get<Match::Position>(position)));
            tags.erase(found);
            fromPosition = true;
        }
        match.start();
        match.tags() = std::move(tags);
        return std::nullopt;
    };
    bool ended = false;   // a result was written
    bool redNext = false; // "..." said that red's turn follows
    // The note of the last turn read with a mark, waiting for the comments after it, and the
    // match before that turn, where its better turn must be legal.
    std::optional<TurnNote> marked;
    Match::State beforeMarked;
    std::vector<TurnNote> notes;
    std::vector<std::string_view> comments;
    const auto settleMark = [&] {
        if (!marked)
            return;
        for (const std::string_view comment : comments) {
            std::optional<TurnChange> better = betterOf(comment, names);
            if (!better)
                continue;
            better->player = marked->turn.player;
            NullView nowhere;
            Game trial(game, nowhere);
            Match before(trial);
            before.install(beforeMarked);
            if (before.play(*better) == Match::Played::Made) {
                marked->better = *better;
                break;
            }
        }
        notes.push_back(*marked);
        marked.reset();
    };
    for (;;) {
        comments.clear();
        if (!in.skip(&comments))
            return RecordError{RecordError::CommentNotClosed, in.line(), {}};
        settleMark();
        if (in.atEnd())
            break;
        const int line = in.line();
        if (in.peek() == '[' && !begun) {
            if (std::optional<RecordError> error = readTag(in, budget, match.tags(), positionLine))
                return std::move(*error);
            continue;
        }
        const std::string_view word = in.word();
        const auto [rest, red] = withoutNumber(word);
        redNext = redNext || red;
        if (rest.empty())
            continue;
        if (ended)
            return RecordError{RecordError::AfterTheEnd, line, std::string(word)};
        if (!begun) {
            if (std::optional<RecordError> error = begin())
                return std::move(*error);
        }
        if (isResult(rest)) {
            ended = true;
            continue;
        }
        const auto [unmarked, mark] = withoutMark(rest);
        std::optional<TurnChange> turn = names.readTurn(unmarked);
        if (!turn)
            return RecordError{pointLike(unmarked) ? RecordError::NotAPoint : RecordError::NotATurn,
                               line, std::string(rest)};
        turn->player = redNext ? Red : game.toAct();
        redNext = false;
        if (mark)
            beforeMarked = match.state();
        switch (match.play(*turn)) {
        case Match::Played::Made:
            if (mark)
                marked = TurnNote{match.turns().size() - 1, *turn, *mark, {}};
            continue;
        case Match::Played::AfterTheEnd:
            return RecordError{RecordError::AfterTheEnd, line, std::string(rest)};
        case Match::Played::TakeMissing:
            return afterMissingTake(in, line, rest);
        case Match::Played::Illegal:
            break;
        }
        return RecordError{RecordError::IllegalTurn, line, std::string(rest)};
    }
    if (!begun) {
        if (std::optional<RecordError> error = begin())
            return std::move(*error);
    }
    if (match.turns().empty() && match.tags().empty() && !fromPosition)
        return RecordError{RecordError::Empty, 0, {}};
    Match::State state = match.takeState();
    state.notes = std::move(notes);
    return state;
}

} // namespace mlyn
