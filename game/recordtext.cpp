/*
 * Splits a record's text into words and tells what a word carries, a trailing mark or the look of
 * a board point. The views returned point into the caller's text, which must outlive them.
 */
#include "recordtext.h"

#include <algorithm>

namespace mlyn {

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

Marked withoutMark(std::string_view word)
{
    for (const TurnNote::Mark mark : {TurnNote::Blunder, TurnNote::Mistake}) {
        const std::string_view text = markText(mark);
        // The word must be longer than the mark, so that cutting never leaves an empty turn.
        if (word.size() > text.size() && word.ends_with(text))
            return {word.substr(0, word.size() - text.size()), mark};
    }
    return {word, std::nullopt};
}

bool pointLike(std::string_view word)
{
    // The word must not be empty, since its first character is read.
    return std::all_of(word.begin(), word.end(),
                       [](char c) {
                           return std::isalnum(static_cast<unsigned char>(c)) || c == '-' ||
                                  c == 'x';
                       }) &&
           std::isalnum(static_cast<unsigned char>(word.front()));
}

} // namespace mlyn
