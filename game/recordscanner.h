#pragma once

#include "recordtext.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mlyn {

// Walks a record's text word by word, knowing the line of each. Holds a view of the text, which
// must outlive it. What a read does at every word is defined here, where the reader inlines it:
// called from another file, it made a megabyte of turn numbers a tenth slower to read.
class RecordScanner {
public:
    explicit RecordScanner(std::string_view text) : m_text(text) {}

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

    // The word from here to the next space or comment.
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
    Tag tag(std::string& name, std::string& value);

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
    void skipBlanks();
    // A tag's quoted value from its opening quote; false when the quote or the line ends first.
    bool quoted(std::string& value);

    std::string_view m_text;
    std::size_t m_at = 0;
    int m_line = 1;
};

} // namespace mlyn
