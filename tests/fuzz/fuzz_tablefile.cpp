// Any bytes as a solved endgame table, for two keys: a tiny class of five values, and one whose
// count of values fits the length of the bytes at the width the header names. A table that is
// accepted holds exactly its values after the header, and no single bit of it can be flipped
// without the table being refused.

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
    std::vector<Code> codes(key.entries);
    std::uint8_t flags = 0;
    std::string why;
    if (!parseTable(bytes, key, codes, flags, &why)) {
        if (why.empty())
            fuzzing::fail("a table refused without a reason");
        return false;
    }
    const int width = std::to_integer<int>(bytes[20]);
    if (bytes.size() != tableBytes(key.entries, width))
        fuzzing::fail("a table of the wrong size accepted");
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::byte* p = bytes.data() + TableHeaderBytes + width * i;
        const unsigned stored = std::to_integer<unsigned>(p[0]) |
                                (width == 2 ? std::to_integer<unsigned>(p[1]) << 8 : 0u);
        if (stored > MostStored || storedOf(codes[i]) != stored)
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
    const int width = size > 20 && data[20] == 2 ? 2 : 1;
    key.entries = size >= TableHeaderBytes ? (size - TableHeaderBytes) / width : 0;
    if (!check(bytes, key))
        return 0;
    std::vector<std::byte> damaged(bytes.begin(), bytes.end());
    for (std::size_t bit = 0; bit < 8 * size; ++bit) {
        damaged[bit / 8] ^= std::byte{1} << (bit % 8);
        std::vector<Code> codes(key.entries);
        std::uint8_t flags = 0;
        if (parseTable(damaged, key, codes, flags))
            fuzzing::fail("a flipped bit went unseen: " + std::to_string(bit));
        damaged[bit / 8] ^= std::byte{1} << (bit % 8);
    }
    return 0;
}
