#pragma once

// The words a record's text is made of, as the reader, the writer and the Position tag all see
// them.

#include "match.h"
#include "notation.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

namespace mlyn {

// What the reader asks of every word, isResult and withoutNumber, is defined here, where its loop
// inlines it: called from another file, it made a megabyte of turn numbers a tenth slower to read.

// "1-0", "0-1", "1/2-1/2" or "*".
inline bool isResult(std::string_view word)
{
    static constexpr std::string_view results[] = {"1-0", "0-1", "1/2-1/2", "*"};
    return std::find(std::begin(results), std::end(results), word) != std::end(results);
}

inline bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)); }

// The words of the text, split at its spaces.
std::vector<std::string_view> wordsOf(std::string_view text);

// What a tag takes of MaxTagBytes: its name and its value.
inline std::size_t tagBytes(const Tags::value_type& tag)
{
    return tag.first.size() + tag.second.size();
}

// A word without the turn number before it: what is left, maybe nothing, and whether the number
// ended in "..." ("12...", or "..." alone), which says that the turn after it is red's.
struct Unnumbered {
    std::string_view rest;
    bool red = false;
};
inline Unnumbered withoutNumber(std::string_view word)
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

// A turn's word without the mark a review put after it: "d5-d6??" is d5-d6 and a blunder.
struct Marked {
    std::string_view turn;
    std::optional<TurnNote::Mark> mark;
};
Marked withoutMark(std::string_view word);

// A word that is no turn but of letters and digits alone names a point the board does not have.
bool pointLike(std::string_view word);

} // namespace mlyn
