// Little packing helpers for the game's compact binary forms (share codes, ghosts): bytes, unsigned
// LEB128 varints and zigzag signed varints, with a reader that trusts nothing it reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace game {

class ByteWriter {
public:
    /// Room for `bytes` more, so a long write grows its buffer once.
    void Reserve(std::size_t bytes) { _bytes.reserve(_bytes.size() + bytes); }
    void Byte(std::uint8_t value) { _bytes.push_back(value); }
    void Unsigned(std::uint64_t value) {
        // Most numbers of the game's forms are small: one byte, written here without a call.
        if (value < 0x80)
            _bytes.push_back(static_cast<std::uint8_t>(value));
        else
            LongUnsigned(value);
    }
    /// Zigzag: small magnitudes of either sign take one byte.
    void Signed(std::int64_t value) { Unsigned(ZigZag(value)); }
    void Bytes(std::span<const std::uint8_t> bytes) {
        _bytes.insert(_bytes.end(), bytes.begin(), bytes.end());
    }

    /// The longest varint: 64 bits at seven a byte.
    static constexpr std::size_t MaxVarintBytes = 10;
    /// A signed number as the unsigned one Signed writes.
    static std::uint64_t ZigZag(std::int64_t value) {
        const auto bits = static_cast<std::uint64_t>(value);
        return (bits << 1) ^ (value < 0 ? ~std::uint64_t{0} : 0);
    }
    /// The bytes Unsigned writes, put at `at` (room for MaxVarintBytes); how many they are. A writer of
    /// many numbers in a row gathers them with this and adds them with one Bytes call.
    static std::size_t PutUnsigned(std::uint8_t* at, std::uint64_t value) {
        std::size_t count = 0;
        while (value >= 0x80) {
            at[count++] = static_cast<std::uint8_t>(value | 0x80);
            value >>= 7;
        }
        at[count++] = static_cast<std::uint8_t>(value);
        return count;
    }

    const std::vector<std::uint8_t>& Data() const { return _bytes; }
    std::vector<std::uint8_t> Take() { return std::move(_bytes); }

private:
    void LongUnsigned(std::uint64_t value);

    std::vector<std::uint8_t> _bytes;
};

/// Reads what a ByteWriter wrote. The first fault (the data ends, a number runs over its range) sticks:
/// later reads give 0 and Failed() stays true, so a caller checks once after a group of reads.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    std::uint8_t Byte();
    /// An unsigned varint of at most `max`; above it (or longer than ten bytes) the read fails.
    std::uint64_t Unsigned(std::uint64_t max);
    /// A signed varint within [-max, max].
    std::int64_t Signed(std::int64_t max);

    bool Failed() const { return !_error.empty(); }
    const std::string& Error() const { return _error; }
    void Fail(std::string reason) {
        if (_error.empty())
            _error = std::move(reason);
    }
    bool AtEnd() const { return _pos == _bytes.size(); }
    std::size_t Remaining() const { return _bytes.size() - _pos; }

private:
    std::span<const std::uint8_t> _bytes;
    std::size_t _pos = 0;
    std::string _error;
};

} // namespace game
