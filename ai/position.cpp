/*
 * Draws fixed keys from a constant seed and combines them into a position's hash. The order of the
 * loops decides which key each feature gets, so reordering them changes the hashes.
 */
#include "position.h"

#include "hash.h"

namespace mlyn {

PositionKeys::PositionKeys()
{
    std::uint64_t state = 0x4d6c796e;
    const auto next = [&state] {
        const std::uint64_t key = mix(state);
        state += Step;
        return key;
    };
    for (auto& colour : stone) {
        for (auto& k : colour)
            k = next();
    }
    for (auto& k : placed)
        k = next();
    side = next();
    for (auto& k : withoutMill)
        k = next();
}

std::uint64_t PositionKeys::hash(const Position& p) const
{
    // The count without a mill is left out here; tableKey adds it.
    std::uint64_t key = placed[p.placed] ^ (p.side ? side : 0);
    for (int c = 0; c < 2; ++c) {
        for (PointSet rest = p.stones[c]; rest != 0; rest &= rest - 1)
            key ^= stone[c][firstIndex(rest)];
    }
    return key;
}

} // namespace mlyn
