// Varint packing for the game's compact binary forms.
#include "game/domain/byte_stream.hpp"

#include <array>

namespace game {

// Packs numbers seven bits to a byte, lowest group first, and unpacks them again. The writer
// handles values below 0x80 inline in the header, so only longer ones come through here. Every
// number read is built from single-byte reads that share one position and one sticky error, so a
// fault halfway through a number turns the whole number into 0.
void ByteWriter::LongUnsigned(std::uint64_t value) {
    std::array<std::uint8_t, MaxVarintBytes> bytes;
    Bytes(std::span(bytes).first(PutUnsigned(bytes.data(), value)));
}

std::uint8_t ByteReader::Byte() {
    if (Failed())
        return 0;
    if (_pos >= _bytes.size()) {
        Fail("the data ends early");
        return 0;
    }
    return _bytes[_pos++];
}

std::uint64_t ByteReader::Unsigned(std::uint64_t max) {
    std::uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        const std::uint8_t byte = Byte();
        if (Failed())
            return 0;
        const std::uint64_t part = byte & 0x7Fu;
        // The tenth byte may only carry the top bit of a 64-bit value.
        if (shift == 63 && part > 1) {
            Fail("a number is out of range");
            return 0;
        }
        // 300 is stored as AC 02: 0x2C gives 44, then 2 << 7 adds 256.
        value |= part << shift;
        if ((byte & 0x80) == 0) {
            if (value > max) {
                Fail("a number is out of range");
                return 0;
            }
            return value;
        }
    }
    Fail("a number is out of range");
    return 0;
}

std::int64_t ByteReader::Signed(std::int64_t max) {
    const std::uint64_t zigzag = Unsigned(~std::uint64_t{0});
    if (Failed())
        return 0;
    const auto magnitude = static_cast<std::int64_t>(zigzag >> 1);
    // 4 gives 2 and 3 gives -2. Negating before subtracting one keeps the lowest 64-bit value from
    // overflowing.
    const std::int64_t value = (zigzag & 1) ? -magnitude - 1 : magnitude;
    if (value > max || value < -max) {
        Fail("a number is out of range");
        return 0;
    }
    return value;
}

} // namespace game
