#pragma once

#include <cstdint>

namespace mlyn {

// The one mixer of the computer opponent and its benchmarks (splitmix64): neighbouring inputs
// give unrelated outputs. Stepping a state by Step and mixing each value gives a stream of keys.
inline constexpr std::uint64_t Step = 0x9e3779b97f4a7c15ULL;

inline constexpr std::uint64_t mix(std::uint64_t x)
{
    x += Step;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

} // namespace mlyn
