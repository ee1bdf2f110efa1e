#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace mlyn {

// Solved endgame classes kept in files between runs, so that a class is solved once per board
// and format. A table is trusted only when every field of its header matches the key the caller
// expects and its values match their checksum; anything else is as good as no file.
//
// The file, little-endian throughout:
//    0  8 bytes  "MLYNENDG"
//    8  u32      version
//   12  u16 u16  blue stones, red stones
//   16  u64      shape
//   24  u64      entries
//   32  u64      checksum of the values
//   40  u16      the values, `entries` of them, and nothing after them
struct TableKey {
    std::uint32_t version = 0; // of the solver's values: another one makes the file foreign
    std::uint64_t shape = 0;   // a hash of the board's topology, from the caller
    int blue = 0;
    int red = 0;
    std::uint64_t entries = 0;
};

inline constexpr std::size_t TableHeaderBytes = 40;

// $XDG_CACHE_HOME/mlyn, or $HOME/.cache/mlyn when XDG_CACHE_HOME is not an absolute path; empty
// when HOME is not one either.
std::filesystem::path endgameCacheFolder();

// The file's name in its folder, e.g. "endgame-5v3-00c0ffee00c0ffee.tbl". The version is not in
// it, so a table of a newer version replaces the old one's file rather than lying beside it.
std::string tableFileName(const TableKey& key);

// Writes the table atomically: a temporary file of its own in `folder` (created with its
// parents), synced, then renamed over the table's name, so that a reader or another writer of the
// same table at the same time sees the old file or a whole new one. On failure returns false with
// `error` set (when given), and leaves no temporary behind. Throws only std::bad_alloc.
bool writeTable(const std::filesystem::path& folder, const TableKey& key,
                std::span<const std::uint16_t> values, std::string* error = nullptr);

// The key.entries values of the table in `folder`, or null with `why` set (when given) for a
// file that is missing, not a regular file, unreadable, damaged or foreign. Allocates only once
// the file's header and size agree with the key. Throws only std::bad_alloc.
std::unique_ptr<std::uint16_t[]> readTable(const std::filesystem::path& folder, const TableKey& key,
                                           std::string* why = nullptr);

// The same checks on a whole file's bytes in memory: decodes them into `values`, which must hold
// key.entries, and returns true; or returns false with `why` set, leaving `values` undefined.
bool parseTable(std::span<const std::byte> bytes, const TableKey& key,
                std::span<std::uint16_t> values, std::string* why = nullptr);

} // namespace mlyn
