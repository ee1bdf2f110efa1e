#pragma once

#include "turn.h"

#include <cstdint>
#include <vector>

namespace mlyn {

enum Bound : std::uint8_t { Upper, Lower, Exact };

// What the table knew of a position: its best turn to try first, and a score whose bound says
// whether it is exact or only a limit, from a search `depth` plies deep.
struct TableHit {
    bool found = false;
    Turn move = 0;
    int depth = 0;
    Bound bound = Upper;
    int score = 0;
};

// The positions searched before, one entry a slot, indexed by the low bits of the position's key.
// An entry of 12 bytes:
//   check  32 bits  the key's high half, to tell the slot's positions apart
//   score  16 bits  from the position, wins and losses counted from it (not from the root)
//   move   16 bits  the best turn found, or 0
//   depth   8 bits  of the search that found the score
//   bound   8 bits  Upper, Lower or Exact
//   age     8 bits  the search that wrote it: an older one's entry gives way
class TranspositionTable {
public:
    static constexpr int Bits = 20;

    TranspositionTable();

    void clear();
    // Marks the entries written from now on as the next search's.
    void newSearch() { ++m_age; }

    // Scores are given and taken at `ply` from the root.
    TableHit probe(std::uint64_t key, int ply) const;
    // Deeper results of this search stay; anything from an older search gives way.
    void store(std::uint64_t key, int ply, int depth, int score, Bound bound, Turn move);

private:
    struct Entry {
        std::uint32_t check = 0;
        std::int16_t score = 0;
        Turn move = 0;
        std::uint8_t depth = 0;
        std::uint8_t bound = 0;
        std::uint8_t age = 0;
    };
    static std::size_t slotOf(std::uint64_t key) { return key & ((std::size_t{1} << Bits) - 1); }
    static std::uint32_t checkOf(std::uint64_t key)
    {
        return static_cast<std::uint32_t>(key >> 32);
    }

    std::vector<Entry> m_entries;
    std::uint8_t m_age = 0;
};

} // namespace mlyn
