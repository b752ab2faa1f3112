// The raw deflate stream: the same bytes as zlib's largest window gives, stored blocks, and back again
// unchanged.
#include "host/compress/compress.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>
#include <zlib.h>

namespace {

std::vector<std::uint8_t> DeflateWithLargestWindow(const std::vector<std::uint8_t>& bytes) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Repeats near and far apart, like a ghost's poses: matches at every distance the window allows.
std::vector<std::uint8_t> PoseLikeBytes(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] =
            (i % 7 == 0) ? static_cast<std::uint8_t>(state >> 24) : static_cast<std::uint8_t>(i / 97 % 13);
    }
    return bytes;
}

TEST(Compress, DeflateGivesTheLargestWindowsStreamAndStoreWrapsAndBothReadBackAtEverySize) {
    // Around each window size the input switches at (size + 262 bytes of lookahead), past the largest, and
    // around a stored block's most.
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{249}, std::size_t{250}, std::size_t{251},
          std::size_t{762}, std::size_t{763}, std::size_t{5000}, std::size_t{16122}, std::size_t{16123},
          std::size_t{32506}, std::size_t{32507}, std::size_t{65535}, std::size_t{65536},
          std::size_t{100000}}) {
        const std::vector<std::uint8_t> bytes = PoseLikeBytes(size);
        const std::vector<std::uint8_t> packed = host::Compress::Deflate(bytes);
        EXPECT_EQ(packed, DeflateWithLargestWindow(bytes)) << size << " bytes";
        const host::InflateResult back = host::Compress::Inflate(packed, size);
        EXPECT_TRUE(back.error.empty()) << size << " bytes: " << back.error;
        EXPECT_EQ(back.bytes, bytes) << size << " bytes";
        // Stored blocks read back the same, a few bytes per block larger than the input.
        const std::vector<std::uint8_t> stored = host::Compress::Store(bytes);
        EXPECT_LE(stored.size(), size + 5 * (size / 16000 + 1)) << size << " bytes";
        const host::InflateResult unstored = host::Compress::Inflate(stored, size);
        EXPECT_TRUE(unstored.error.empty()) << size << " bytes: " << unstored.error;
        EXPECT_EQ(unstored.bytes, bytes) << size << " bytes";
    }
}

} // namespace
