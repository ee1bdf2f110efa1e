#pragma once

#include "codes.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace mlyn {

// Solved endgame classes kept in files between runs, so that a class is solved once per board
// and format. A table is trusted only when every field of its header matches the key the caller
// expects, its size matches the header, and its values once matched their checksum; anything
// else is as good as no file.
//
// The file, little-endian throughout:
//    0  8 bytes  "MLYNENDG"
//    8  u32      the file's format, 2
//   12  u32      the version of the values (the key's)
//   16  u16 u16  blue stones, red stones
//   20  u8       bytes a value, 1 or 2: 1 when every value of the class fits a byte
//   21  u8       flags of the caller's
//   22  u16      0
//   24  u64      shape
//   32  u64      entries
//   40  u64      checksum of the header before it and of the values
//   48           the values, `entries` of them, and nothing after them
// A value is 0 for a draw, else 1 + 2 * turns + (1 for a win): a value of one byte holds a win
// of 126 turns, a loss of 127.
//
// Reading the values again to check them at every start would cost seconds once the tables are
// gigabytes, so the first check of a file is noted beside it, in NAME.checked: the file's device,
// inode, size, time of change and checksum. A later start trusts a file whose note still matches
// it. A file changed in place gets a new time of change, one replaced a new inode, so either is
// checked again; a note is made only of a file left untouched for NoteAfter, so that a change
// within the file system's tick of time cannot keep the old time.
struct TableKey {
    std::uint32_t version = 0; // of the solver's values: another one makes the file foreign
    std::uint64_t shape = 0;   // a hash of the board's topology, from the caller
    int blue = 0;
    int red = 0;
    std::uint64_t entries = 0;
};

inline constexpr std::size_t TableHeaderBytes = 48;
inline constexpr std::chrono::seconds NoteAfter{2};

// A code as a file keeps it, and back.
inline constexpr std::uint16_t storedOf(Code c)
{
    return c < Resolved ? 0 : static_cast<std::uint16_t>(1 + 2 * turnsOf(c) + (isWin(c) ? 1 : 0));
}
inline constexpr Code codeOfStored(std::uint16_t v)
{
    return v == 0 ? Drawn : codeOf(((v - 1) & 1) != 0, (v - 1) >> 1);
}
// The longest win or loss a value of the file can hold as a code.
inline constexpr std::uint16_t MostStored = storedOf(codeOf(true, LongestWin));

// The bytes a table of these codes takes on disk.
std::uint64_t tableBytes(std::uint64_t entries, int width);

// A table's values in its file, mapped read-only and read in place: two threads share one
// mapping, and a table of gigabytes costs no copy. Empty when no file was mapped. Moves, does
// not copy; code() allocates nothing and is safe from any thread.
class MappedTable {
public:
    MappedTable() = default;
    ~MappedTable();
    MappedTable(MappedTable&& other) noexcept;
    MappedTable& operator=(MappedTable&& other) noexcept;

    explicit operator bool() const { return m_values != nullptr; }
    std::uint64_t entries() const { return m_entries; }
    int width() const { return m_width; }
    std::uint8_t flags() const { return m_flags; }
    // i < entries().
    Code code(std::uint64_t i) const
    {
        if (m_width == 1)
            return codeOfStored(static_cast<std::uint16_t>(m_values[i]));
        return codeOfStored(static_cast<std::uint16_t>(m_values[2 * i] | m_values[2 * i + 1] << 8));
    }

private:
    friend MappedTable mapTable(const std::filesystem::path&, const TableKey&, std::string*);
    void release();

    void* m_map = nullptr;
    std::size_t m_length = 0;
    const std::uint8_t* m_values = nullptr;
    std::uint64_t m_entries = 0;
    int m_width = 0;
    std::uint8_t m_flags = 0;
};

// $XDG_CACHE_HOME/mlyn, or $HOME/.cache/mlyn when XDG_CACHE_HOME is not an absolute path; empty
// when HOME is not one either.
std::filesystem::path endgameCacheFolder();

// The file's name in its folder, e.g. "endgame-5v3-00c0ffee00c0ffee.tbl". The version is not in
// it, so a table of a newer version replaces the old one's file rather than lying beside it.
std::string tableFileName(const TableKey& key);

// Writes the table atomically, one byte a value where every value fits one: a temporary file of
// its own in `folder` (created with its parents), synced, then renamed over the table's name, so
// that a reader or another writer of the same table at the same time sees the old file or a whole
// new one. On failure returns false with `error` set (when given), and leaves no temporary
// behind. Codes below Resolved are kept as draws. Throws only std::bad_alloc.
bool writeTable(const std::filesystem::path& folder, const TableKey& key,
                std::span<const Code> codes, std::uint8_t flags, std::string* error = nullptr);

// The table in `folder` mapped, or an empty one with `why` set (when given) for a file that is
// missing, not a regular file, unreadable, damaged or foreign. Checks the values against their
// checksum unless the file's note vouches for them, and notes a file it checked.
MappedTable mapTable(const std::filesystem::path& folder, const TableKey& key,
                     std::string* why = nullptr);

// The same checks on a whole file's bytes in memory, the checksum always: decodes them into
// `codes`, which must hold key.entries, and `flags`, and returns true; or returns false with
// `why` set, leaving `codes` undefined.
bool parseTable(std::span<const std::byte> bytes, const TableKey& key, std::span<Code> codes,
                std::uint8_t& flags, std::string* why = nullptr);

// Removes the temporaries that writers which are gone left in `folder` (an interrupted write
// leaves NAME.tmp-PID-N): those of a process that no longer runs, and those untouched for
// StaleAfter, whoever made them. Returns how many it removed.
inline constexpr std::chrono::minutes StaleAfter{15};
int removeStaleTemporaries(const std::filesystem::path& folder);

} // namespace mlyn
