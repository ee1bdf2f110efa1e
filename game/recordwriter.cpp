#include "recordwriter.h"

#include "gamerecord.h"
#include "recordtext.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

namespace mlyn {

namespace {

constexpr std::size_t LineWidth = 80;
// The tags a reader looks for first, in the order of chess's portable notation.
constexpr std::string_view Roster[] = {"Event", "Site",  "Date",     "Round", "Blue",
                                       "Red",   "Level", "Computer", "Result"};

bool inRoster(std::string_view name)
{
    return std::find(std::begin(Roster), std::end(Roster), name) != std::end(Roster);
}

// A tag of the record's own, not the Position tag that its position alone writes.
bool written(const Tags::value_type& tag) { return tag.first != PositionTag; }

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

// The names of the tags that the reader would refuse beside the rest, the largest first, so that
// the others and the position, taking `positionBytes`, fit in MaxTagBytes.
std::vector<std::string_view> tagsLeftOut(const Tags& tags, std::size_t positionBytes)
{
    std::size_t used = positionBytes;
    for (const auto& tag : tags)
        used += written(tag) ? tagBytes(tag) : 0;
    std::vector<std::string_view> left;
    if (used <= MaxTagBytes)
        return left;
    std::vector<const Tags::value_type*> bySize;
    for (const auto& tag : tags) {
        if (written(tag))
            bySize.push_back(&tag);
    }
    std::stable_sort(bySize.begin(), bySize.end(),
                     [](const auto* a, const auto* b) { return tagBytes(*a) > tagBytes(*b); });
    for (auto tag = bySize.begin(); used > MaxTagBytes; ++tag) {
        used -= tagBytes(**tag);
        left.push_back((*tag)->first);
    }
    return left;
}

// The tag lines: the roster's first, then where the game began, as chess writes its set-up
// there, then the rest by name.
std::string tagLines(const Tags& tags, const std::string& position)
{
    const std::vector<std::string_view> left =
        tagsLeftOut(tags, position.empty() ? 0 : PositionTag.size() + position.size());
    std::string text;
    const auto write = [&](std::string_view name, const std::string& value) {
        if (std::find(left.begin(), left.end(), name) == left.end())
            text += '[' + std::string(name) + " \"" + escaped(value) + "\"]\n";
    };
    for (const std::string_view name : Roster) {
        if (const auto found = tags.find(name); found != tags.end())
            write(found->first, found->second);
    }
    if (!position.empty())
        write(PositionTag, position);
    for (const auto& tag : tags) {
        if (written(tag) && !inRoster(tag.first))
            write(tag.first, tag.second);
    }
    return text;
}

// Words in lines of at most LineWidth characters, but for a longer word, which has its own.
class Lines {
public:
    void add(const std::string& word)
    {
        if (!m_line.empty() && m_line.size() + 1 + word.size() > LineWidth) {
            m_text += m_line + '\n';
            m_line.clear();
        }
        m_line += (m_line.empty() ? "" : " ") + word;
    }

    std::string text() &&
    {
        if (!m_line.empty())
            m_text += m_line + '\n';
        return std::move(m_text);
    }

private:
    std::string m_text;
    std::string m_line;
};

// The turns, their numbers, marks and better turns, and the result when the record has one.
std::string turnLines(const GameRecord& record, const PointNames& names)
{
    Lines lines;
    const std::vector<std::string> turns = names.numberedTurns(record.turns);
    for (std::size_t i = 0; i < turns.size(); ++i) {
        const TurnNote* note = noteOn(record.notes, record.turns, i);
        if (!note) {
            lines.add(turns[i]);
            continue;
        }
        lines.add(turns[i] + std::string(markText(note->mark)));
        if (note->better.player != Empty)
            lines.add("{better " + names.turn(note->better) + '}');
    }
    if (const std::string result = record.tag("Result"); isResult(result))
        lines.add(result);
    return std::move(lines).text();
}

} // namespace

std::string writeRecord(const GameRecord& record, const PointNames& names)
{
    const std::string position = record.position ? positionText(*record.position, names) : "";
    std::string text = tagLines(record.tags, position);
    if (!text.empty())
        text += '\n';
    return text + turnLines(record, names);
}

} // namespace mlyn
