// The varint writer's two ways of packing a number, one at a time or gathered for a run of numbers,
// give the same bytes, and the reader gets the numbers back.
#include "game/domain/byte_stream.hpp"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace {

using game::ByteReader;
using game::ByteWriter;

TEST(ByteWriter, GatheredNumbersPackAsWrittenOneByOne) {
    constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
    // Each side of every byte-count boundary, and both ends of the range.
    const std::int64_t cases[] = {0,    1,     -1,   63,      -64,        64,  -65,
                                  8191, -8192, 8192, 1 << 20, -(1 << 20), Max, Min};
    for (const std::int64_t value : cases) {
        ByteWriter one;
        one.Signed(value);
        std::array<std::uint8_t, ByteWriter::MaxVarintBytes> gathered{};
        const std::size_t count = ByteWriter::PutUnsigned(gathered.data(), ByteWriter::ZigZag(value));
        ASSERT_EQ(std::vector<std::uint8_t>(gathered.begin(), gathered.begin() + count), one.Data()) << value;

        ByteReader reader(one.Data());
        EXPECT_EQ(reader.Signed(Max), value == Min ? 0 : value) << value; // Min lies outside [-Max, Max]
    }
    std::array<std::uint8_t, ByteWriter::MaxVarintBytes> longest{};
    EXPECT_EQ(ByteWriter::PutUnsigned(longest.data(), std::numeric_limits<std::uint64_t>::max()),
              ByteWriter::MaxVarintBytes);
}

} // namespace
