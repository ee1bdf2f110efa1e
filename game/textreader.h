#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace mlyn {

// Reads a data file front to back as bytes. A line ends at LF, CR or CR LF; the text ends at the
// end of the file or at the first byte 26. Streams the file in blocks, so neither a huge file nor
// a huge line is ever held in memory whole.
class TextReader {
public:
    // Opens path for reading; throws DataError with the message the player sees.
    explicit TextReader(const std::string& path);
    // Reads the given bytes as if they were the file's contents.
    static TextReader fromBytes(std::string bytes);

    // Passes over bytes <= 32 across lines, then reads one run of bytes > 32 as a signed 32-bit
    // integer: optional sign, then decimal digits or a "$", "0x", "x", "X" (hex), "%" (binary) or
    // "&" (octal) prefix and digits. Any other run throws DataError("Invalid input"). At the end
    // of the text the result is 0 and nothing is thrown.
    std::int32_t readInt();
    // Discards everything up to and including the next line end.
    void skipLine();
    // Returns the text up to, not including, the next line end, and stops in front of that line
    // end. Only the first `keep` bytes are returned; the rest of the line is passed over.
    std::string readLine(std::size_t keep = std::numeric_limits<std::size_t>::max());
    // True when no byte is left or the next byte is 26.
    bool atEnd();

private:
    TextReader() = default;
    int peek(); // next byte 0..255, or -1 at the end of the text
    void advance() { ++m_pos; }
    bool fill();

    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> m_file;
    // The bytes given to fromBytes, or the block last read from the file. The block is allocated
    // once and never zeroed: clearing 64 KiB for a file of a few hundred bytes was most of the
    // cost of reading it.
    std::unique_ptr<unsigned char[]> m_buffer;
    std::size_t m_size = 0; // bytes in m_buffer
    std::size_t m_pos = 0;
    bool m_ended = false; // the end of the text (end of file or byte 26) has been reached
};

// The lines of a page of text: while the text has not ended, read a line and skip its line end.
// At most maxLines lines, each cut to its first keepBytes bytes.
std::vector<std::string> readPageLines(TextReader& in, std::size_t maxLines, std::size_t keepBytes);

// The message for a failed open of path with the given errno; dataDirExists tells whether the
// folder that should hold the file exists.
std::string openErrorMessage(int error, bool dataDirExists);

} // namespace mlyn
