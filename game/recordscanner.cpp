/*
 * Reads one bracketed tag in steps, each starting where the last stopped; no successful step
 * crosses a line end, so the line count stays untouched.
 */
#include "recordscanner.h"

#include <algorithm>
#include <cctype>

namespace mlyn {

namespace {

// The cast matters: isalnum is undefined for negative values, which bytes past 0x7F may be.
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

} // namespace

RecordScanner::Tag RecordScanner::tag(std::string& name, std::string& value)
{
    ++m_at; // the "["
    const std::size_t begin = m_at;
    while (m_at < m_text.size() && !isSpace(m_text[m_at]) && m_text[m_at] != '"' &&
           m_text[m_at] != ']')
        ++m_at;
    name = m_text.substr(begin, m_at - begin);
    // all_of holds for an empty range, so emptiness needs its own test.
    if (name.empty() || !std::all_of(name.begin(), name.end(), isNameChar))
        return Tag::BadName;
    value.clear();
    skipBlanks();
    if (!quoted(value))
        return Tag::NotClosed;
    skipBlanks();
    if (m_at >= m_text.size() || m_text[m_at] != ']')
        return Tag::NotClosed;
    ++m_at;
    return Tag::Read;
}

bool RecordScanner::quoted(std::string& value)
{
    if (m_at >= m_text.size() || m_text[m_at] != '"')
        return false;
    for (++m_at; m_at < m_text.size() && m_text[m_at] != '"'; ++m_at) {
        // The backslash is dropped and the next character kept, so \" doesn't end the value; an
        // escaped line end still fails below.
        if (m_text[m_at] == '\\' && m_at + 1 < m_text.size())
            ++m_at;
        if (m_text[m_at] == '\n' || m_text[m_at] == '\r')
            return false;
        value += m_text[m_at];
    }
    if (m_at >= m_text.size())
        return false;
    ++m_at; // the closing quote
    return true;
}

void RecordScanner::skipBlanks()
{
    while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t'))
        ++m_at;
}

} // namespace mlyn
