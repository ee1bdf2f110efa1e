// Any bytes as a help page, split with small and with large limits. Every line is free of line
// ends and within the byte limit, there are no more lines than asked for, and a page read with
// small limits is the page read with large ones, cut short.
//
// The first two bytes choose the small limits; the rest is the text.

#include "recorder.h"
#include "textreader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using mlyn::TextReader;

namespace {

std::vector<std::string> page(const std::string& text, std::size_t maxLines, std::size_t keepBytes)
{
    TextReader in = TextReader::fromBytes(text);
    std::vector<std::string> lines = mlyn::readPageLines(in, maxLines, keepBytes);
    if (lines.size() > maxLines)
        fuzzing::fail("more lines than asked for");
    for (const std::string& line : lines) {
        if (line.size() > keepBytes)
            fuzzing::fail("a line longer than asked for");
        if (line.find_first_of("\r\n") != std::string::npos)
            fuzzing::fail("a line end inside a line");
        if (line.find('\x1a') != std::string::npos)
            fuzzing::fail("text after the end of the text");
    }
    return lines;
}

// The same page split the plain way, all in memory: the text ends at the first byte 26, and a
// line ends at CR LF, CR or LF.
std::vector<std::string> plainPage(const std::string& bytes)
{
    const std::string text = bytes.substr(0, bytes.find('\x1a'));
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end;
        if (at < text.size())
            at += text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t maxLines = data[0] % 32;
    const std::size_t keepBytes = data[1] % 64;
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);

    const std::vector<std::string> whole = page(text, SIZE_MAX, SIZE_MAX);
    if (whole != plainPage(text))
        fuzzing::fail("the page differs from the plain split");
    const std::vector<std::string> cut = page(text, maxLines, keepBytes);
    if (cut.size() != std::min(maxLines, whole.size()))
        fuzzing::fail("a short page lost or gained lines");
    for (std::size_t i = 0; i < cut.size(); ++i)
        if (cut[i] != whole[i].substr(0, keepBytes))
            fuzzing::fail("line " + std::to_string(i) + " is not the start of the whole line");
    return 0;
}
