// Deflate, inflate and CRC-32 over byte strings, so that game code can pack data small without seeing
// the compression library. Inflating trusts nothing: the unpacked size is capped by the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace host {

/// Bytes unpacked by Compress::Inflate, or the reason they are not.
struct InflateResult {
    std::vector<std::uint8_t> bytes;
    std::string error; ///< empty on success

    explicit operator bool() const { return error.empty(); }
};

class Compress {
public:
    /// Raw deflate (no zlib header or trailer: callers frame and check their own data) at the best
    /// compression level.
    static std::vector<std::uint8_t> Deflate(std::span<const std::uint8_t> bytes);
    /// Raw deflate of stored blocks: what Inflate (or any inflater) reads like any other stream, for a
    /// copy's cost, at five bytes per 64 KiB block more than the input.
    static std::vector<std::uint8_t> Store(std::span<const std::uint8_t> bytes);

    /// Unpacks raw deflate data. Refuses data that is damaged, that ends before its last block, that has
    /// bytes after its last block, or that would unpack to more than `maxBytes` — it stops there, so a
    /// small input that would unpack to gigabytes costs no more than `maxBytes` of work.
    static InflateResult Inflate(std::span<const std::uint8_t> packed, std::size_t maxBytes);

    /// The CRC-32 of zip and PNG.
    static std::uint32_t Crc32(std::span<const std::uint8_t> bytes);
};

} // namespace host
