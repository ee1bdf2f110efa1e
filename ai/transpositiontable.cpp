#include "transpositiontable.h"

#include "scores.h"

#include <algorithm>

namespace mlyn {

namespace {

// A win or a loss is stored as counted from the position, so that it reads right at any ply.
int toTable(int score, int ply)
{
    return score > MateBound ? score + ply : score < -MateBound ? score - ply : score;
}
int fromTable(int score, int ply)
{
    return score > MateBound ? score - ply : score < -MateBound ? score + ply : score;
}

} // namespace

TranspositionTable::TranspositionTable() : m_entries(std::size_t{1} << Bits) {}

void TranspositionTable::clear() { std::fill(m_entries.begin(), m_entries.end(), Entry{}); }

TableHit TranspositionTable::probe(std::uint64_t key, int ply) const
{
    const Entry& e = m_entries[slotOf(key)];
    if (e.check != checkOf(key))
        return {};
    return {.found = true,
            .move = e.move,
            .depth = e.depth,
            .bound = static_cast<Bound>(e.bound),
            .score = fromTable(e.score, ply)};
}

void TranspositionTable::store(std::uint64_t key, int ply, int depth, int score, Bound bound,
                               Turn move)
{
    Entry& e = m_entries[slotOf(key)];
    const std::uint32_t check = checkOf(key);
    const bool keep = e.age == m_age && (e.check == check ? e.depth > depth : e.depth > depth + 2);
    if (keep)
        return;
    e.check = check;
    e.score = static_cast<std::int16_t>(toTable(score, ply));
    e.move = move;
    e.depth = static_cast<std::uint8_t>(depth);
    e.bound = bound;
    e.age = m_age;
}

} // namespace mlyn
