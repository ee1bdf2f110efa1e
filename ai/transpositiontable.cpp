/*
 * Keeps search results in a fixed array of slots without locks. store packs an entry into one word
 * and writes it beside that word xor the key; probe undoes the xor to tell whether the slot holds
 * its position. Scores are converted with the caller's ply on the way in and out. The age matters
 * only for replacement: probe also returns entries of earlier searches.
 */
#include "transpositiontable.h"

#include "scores.h"

#include <algorithm>

namespace mlyn {

namespace {

// A win or a loss is stored as counted from the position, so that it reads right at any ply.
int toTable(int score, int ply)
{
    // A win scored Mate - 7 at ply 3 is stored as Mate - 4, and read back at ply 5 it becomes Mate
    // - 9.
    return score > MateBound ? score + ply : score < -MateBound ? score - ply : score;
}
int fromTable(int score, int ply)
{
    return score > MateBound ? score - ply : score < -MateBound ? score + ply : score;
}

} // namespace

TranspositionTable::TranspositionTable() : m_slots(new Slot[std::size_t{1} << Bits]) {}

void TranspositionTable::clear()
{
    for (std::size_t i = 0; i < std::size_t{1} << Bits; ++i) {
        m_slots[i].check.store(0, std::memory_order_relaxed);
        m_slots[i].data.store(0, std::memory_order_relaxed);
    }
}

std::uint64_t TranspositionTable::pack(const Entry& e)
{
    // The cast to 16 unsigned bits keeps a negative score's sign from spreading over the fields
    // above it.
    return std::uint64_t{static_cast<std::uint16_t>(e.score)} | std::uint64_t{e.move} << 16 |
           std::uint64_t{e.depth} << 32 | std::uint64_t{e.bound} << 40 | std::uint64_t{e.age} << 48;
}

TranspositionTable::Entry TranspositionTable::unpack(std::uint64_t data)
{
    return {.score = static_cast<std::int16_t>(data & 0xffff),
            .move = static_cast<Turn>(data >> 16),
            .depth = static_cast<std::uint8_t>(data >> 32),
            .bound = static_cast<std::uint8_t>(data >> 40),
            .age = static_cast<std::uint8_t>(data >> 48)};
}

TableHit TranspositionTable::probe(std::uint64_t key, int ply) const
{
    const Slot& slot = m_slots[slotOf(key)];
    const std::uint64_t data = slot.data.load(std::memory_order_relaxed);
    if ((slot.check.load(std::memory_order_relaxed) ^ data) != key)
        return {};
    const Entry e = unpack(data);
    return {.found = true,
            .move = e.move,
            .depth = e.depth,
            .bound = static_cast<Bound>(e.bound),
            .score = fromTable(e.score, ply)};
}

void TranspositionTable::store(std::uint64_t key, int ply, int depth, int score, Bound bound,
                               Turn move)
{
    Slot& slot = m_slots[slotOf(key)];
    const std::uint64_t oldData = slot.data.load(std::memory_order_relaxed);
    const Entry old = unpack(oldData);
    const bool same = (slot.check.load(std::memory_order_relaxed) ^ oldData) == key;
    // Within one search, an entry of depth 8 gives way to its own position from depth 8 up, but to
    // another position already from depth 6.
    if (old.age == m_age && (same ? old.depth > depth : old.depth > depth + 2))
        return;
    const std::uint64_t data = pack({.score = static_cast<std::int16_t>(toTable(score, ply)),
                                     .move = move,
                                     .depth = static_cast<std::uint8_t>(depth),
                                     .bound = bound,
                                     .age = m_age});
    slot.data.store(data, std::memory_order_relaxed);
    // The two writes need no order between them, as probe accepts only a pair that matches.
    slot.check.store(key ^ data, std::memory_order_relaxed);
}

} // namespace mlyn
