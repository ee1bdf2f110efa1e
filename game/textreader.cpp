/*
 * Turns a file or a string of bytes into integers and lines. Everything goes through peek, which
 * calls fill when the buffer is used up and remembers the end of the text, so that once reached it
 * stays reached. The reading methods share one position, and readLine leaves it in front of the
 * line end, so a caller needs skipLine to get to the next line, as readPageLines does.
 */
#include "textreader.h"

#include "dataerror.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace mlyn {

namespace {

constexpr int EndOfText = 26;
constexpr std::size_t BlockSize = 64 * 1024;

bool isDirectory(const std::filesystem::path& dir)
{
    // A bare file name has an empty parent path, which stands for the current directory.
    std::error_code ec;
    return std::filesystem::is_directory(dir.empty() ? "." : dir, ec);
}

int digitValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Above every base used here, so the d >= base test in readInt refuses the character.
    return 99;
}

[[noreturn]] void invalidInput() { throw DataError("Invalid input"); }

} // namespace

std::string openErrorMessage(int error, bool dataDirExists)
{
    switch (error) {
    case ENOENT:
        return dataDirExists ? "File not found" : "Invalid filename";
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return "Invalid filename";
    case EACCES:
    case EPERM:
    case EISDIR:
        return "Access denied";
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    default:
        return "File cannot be opened";
    }
}

TextReader::TextReader(const std::string& path)
{
    // O_NONBLOCK keeps a FIFO in the data folder from hanging the open; only regular files are
    // read at all, so a device such as /dev/zero cannot feed an endless text either.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Copied before the directory check, whose own system calls may change errno.
        const int error = errno;
        throw DataError(
            openErrorMessage(error, isDirectory(std::filesystem::path(path).parent_path())));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Opening a directory for reading only succeeds, so it is refused here, with the same
        // message as anything else that is not a regular file.
        throw DataError(openErrorMessage(EISDIR, true));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_file.reset(::fdopen(fd, "rb"));
    // Once fdopen succeeds the stream owns fd and fclose closes it; when it fails, fd is still
    // ours to close.
    if (!m_file) {
        const int error = errno;
        ::close(fd);
        throw DataError(openErrorMessage(error, true));
    }
}

TextReader TextReader::fromBytes(std::string bytes)
{
    // With no m_file, fill returns false after these bytes and the text ends there.
    TextReader reader;
    reader.m_buffer = std::make_unique_for_overwrite<unsigned char[]>(bytes.size());
    std::memcpy(reader.m_buffer.get(), bytes.data(), bytes.size());
    reader.m_size = bytes.size();
    return reader;
}

bool TextReader::fill()
{
    if (!m_file)
        return false;
    if (!m_buffer)
        m_buffer = std::make_unique_for_overwrite<unsigned char[]>(BlockSize);
    const std::size_t count = std::fread(m_buffer.get(), 1, BlockSize, m_file.get());
    m_size = count;
    m_pos = 0;
    // An error counts only when no byte came; bytes read before it are handed out first.
    if (count == 0) {
        if (std::ferror(m_file.get()))
            throw DataError("Disk read error");
        m_file.reset();
        return false;
    }
    return true;
}

int TextReader::peek()
{
    if (m_ended)
        return -1;
    if (m_pos == m_size && !fill()) {
        m_ended = true;
        return -1;
    }
    const int c = m_buffer[m_pos];
    // The position stays on byte 26, and the file is closed at once, since nothing after it is
    // read.
    if (c == EndOfText) {
        m_ended = true;
        m_file.reset();
        return -1;
    }
    return c;
}

bool TextReader::atEnd() { return peek() < 0; }

std::int32_t TextReader::readInt()
{
    int c = peek();
    while (c >= 0 && c <= ' ') {
        advance();
        c = peek();
    }
    if (c < 0)
        return 0;

    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        advance();
        c = peek();
    }
    int base = 10;
    bool anyDigit = false;
    switch (c) {
    case '$':
    case 'x':
    case 'X':
        base = 16;
        advance();
        break;
    case '%':
        base = 2;
        advance();
        break;
    case '&':
        base = 8;
        advance();
        break;
    // "0x1F" is hex and gives 31, while "017" is decimal 17 and a lone "0" is 0.
    case '0':
        advance();
        if (peek() == 'x') {
            base = 16;
            advance();
        } else {
            anyDigit = true; // a leading zero is a digit of the number
        }
        break;
    default:
        break;
    }
    c = peek();

    // The magnitude of the most negative value is one more than that of the most positive.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t value = 0;
    while (c > ' ') {
        const int d = digitValue(c);
        if (d >= base)
            invalidInput();
        // The old value is at most 2147483648, so times 16 plus 15 still fits in 64 bits and the
        // limit test sees the true number.
        value = value * base + d;
        if (value > limit)
            invalidInput();
        anyDigit = true;
        advance();
        c = peek();
    }
    if (!anyDigit)
        invalidInput();
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value)
                                              : static_cast<std::int64_t>(value));
}

void TextReader::skipLine()
{
    for (int c = peek(); c >= 0; c = peek()) {
        advance();
        if (c == '\n')
            return;
        if (c == '\r') {
            // peek refills the buffer when the CR was its last byte, so a CR LF split between two
            // blocks still counts as one line end.
            if (peek() == '\n')
                advance();
            return;
        }
    }
}

std::string TextReader::readLine(std::size_t keep)
{
    std::string line;
    // The bytes of the block up to a line end or byte 26 are taken at once, not a byte at a time.
    while (peek() >= 0) {
        const unsigned char* begin = m_buffer.get() + m_pos;
        const unsigned char* end = m_buffer.get() + m_size;
        const unsigned char* stop = std::find_if(
            begin, end, [](unsigned char c) { return c == '\n' || c == '\r' || c == EndOfText; });
        const std::size_t run = std::size_t(stop - begin);
        if (line.size() < keep)
            line.append(reinterpret_cast<const char*>(begin), std::min(run, keep - line.size()));
        m_pos += run;
        if (stop != end)
            break;
    }
    return line;
}

std::vector<std::string> readPageLines(TextReader& in, std::size_t maxLines, std::size_t keepBytes)
{
    std::vector<std::string> lines;
    // "a", LF, LF, "b" gives three lines, the second one empty; an LF at the very end starts no
    // further line.
    while (lines.size() < maxLines && !in.atEnd()) {
        lines.push_back(in.readLine(keepBytes));
        in.skipLine();
    }
    return lines;
}

} // namespace mlyn
