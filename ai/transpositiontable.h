#pragma once

#include "turn.h"

#include <atomic>
#include <cstdint>
#include <memory>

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

// The positions searched before, one entry a slot, indexed by the low bits of the position's key,
// shared by the threads of one search. An entry is two words, each read and written whole:
//   data   score 16 bits (from the position, wins and losses counted from it, not from the root),
//          move 16 bits (the best turn found, or 0), depth 8 bits (of the search that found the
//          score), bound 8 bits, age 8 bits (the search that wrote it: an older one's gives way)
//   check  the position's key exclusive-or the data
// A slot that two threads write at once may hold one's data and the other's check; the pair then
// matches neither key, and reads as empty instead of as a wrong entry.
class TranspositionTable {
public:
    static constexpr int Bits = 20;

    TranspositionTable();

    void clear();
    // Marks the entries written from now on as the next search's; not while a search runs.
    void newSearch() { ++m_age; }

    // Scores are given and taken at `ply` from the root.
    TableHit probe(std::uint64_t key, int ply) const;
    // Deeper results of this search stay; anything from an older search gives way.
    void store(std::uint64_t key, int ply, int depth, int score, Bound bound, Turn move);

private:
    struct Slot {
        std::atomic<std::uint64_t> check{0};
        std::atomic<std::uint64_t> data{0};
    };
    struct Entry {
        std::int16_t score = 0;
        Turn move = 0;
        std::uint8_t depth = 0;
        std::uint8_t bound = 0;
        std::uint8_t age = 0;
    };
    static std::uint64_t pack(const Entry& e);
    static Entry unpack(std::uint64_t data);
    static std::size_t slotOf(std::uint64_t key) { return key & ((std::size_t{1} << Bits) - 1); }

    std::unique_ptr<Slot[]> m_slots;
    std::uint8_t m_age = 0;
};

} // namespace mlyn
