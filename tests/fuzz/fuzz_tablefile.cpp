// Any bytes as a solved endgame table, for two keys: a tiny class of five values, and one whose
// count of values fits the length of the bytes. A table that is accepted holds exactly its
// values after the header, and no single bit of it can be flipped without the table being
// refused.

#include "endgame/tablefile.h"
#include "recorder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace mlyn;

namespace {

// Returns whether the bytes were accepted.
bool check(std::span<const std::byte> bytes, const TableKey& key)
{
    std::vector<std::uint16_t> values(key.entries);
    std::string why;
    if (!parseTable(bytes, key, values, &why)) {
        if (why.empty())
            fuzzing::fail("a table refused without a reason");
        return false;
    }
    if (bytes.size() != TableHeaderBytes + 2 * key.entries)
        fuzzing::fail("a table of the wrong size accepted");
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::byte* p = bytes.data() + TableHeaderBytes + 2 * i;
        if (values[i] != (std::to_integer<unsigned>(p[0]) | std::to_integer<unsigned>(p[1]) << 8))
            fuzzing::fail("a value read wrong: " + std::to_string(i));
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span bytes(reinterpret_cast<const std::byte*>(data), size);
    TableKey key{.version = 1, .shape = 0x5eed, .blue = 3, .red = 3, .entries = 5};
    check(bytes, key);
    key.entries = size >= TableHeaderBytes ? (size - TableHeaderBytes) / 2 : 0;
    if (!check(bytes, key))
        return 0;
    std::vector<std::byte> damaged(bytes.begin(), bytes.end());
    for (std::size_t bit = 0; bit < 8 * size; ++bit) {
        damaged[bit / 8] ^= std::byte{1} << (bit % 8);
        std::vector<std::uint16_t> values(key.entries);
        if (parseTable(damaged, key, values))
            fuzzing::fail("a flipped bit went unseen: " + std::to_string(bit));
        damaged[bit / 8] ^= std::byte{1} << (bit % 8);
    }
    return 0;
}
