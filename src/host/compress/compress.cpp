// The compression facade over zlib's raw deflate streams.
#include "host/compress/compress.hpp"

#include <algorithm>
#include <zlib.h>

namespace host {

std::vector<std::uint8_t> Compress::Deflate(std::span<const std::uint8_t> bytes) {
    z_stream stream{};
    // The smallest window that holds the whole input with deflate's lookahead of 262 bytes to spare
    // finds the very matches the largest one finds, so the stream is the same byte for byte; a small
    // input then sets up and clears far less memory.
    int windowBits = 9;
    while (windowBits < 15 && bytes.size() + 262 > (std::size_t{1} << windowBits))
        ++windowBits;
    // Likewise the smallest memory level whose symbol buffer (2^(level + 6) symbols) holds a symbol
    // for every input byte: the stream then ends its blocks where the largest level ends them, and
    // its hash table (2^(level + 7) heads) is set up and cleared at a fraction of the cost. A ghost of a
    // short run no longer maps and clears a quarter of a megabyte.
    int memoryLevel = 1;
    while (memoryLevel < 9 && bytes.size() >= (std::size_t{1} << (memoryLevel + 6)))
        ++memoryLevel;
    // Window bits negative: a raw stream without the zlib header and Adler-32 trailer.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -windowBits, memoryLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        return {};
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return status == Z_STREAM_END ? out : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> Compress::Store(std::span<const std::uint8_t> bytes) {
    // Written here rather than by zlib, whose setup of tables a stored stream never uses costs far more
    // than the copy. Each block: a header byte (final or not, kind "stored"), its length and the length's
    // complement, little-endian, then the bytes; an empty input is one empty final block.
    constexpr std::size_t MaxBlock = 65535;
    std::vector<std::uint8_t> out;
    out.reserve(bytes.size() + 5 * (bytes.size() / MaxBlock + 1));
    std::size_t at = 0;
    do {
        const std::size_t length = std::min(MaxBlock, bytes.size() - at);
        const bool last = at + length == bytes.size();
        const auto len = static_cast<std::uint16_t>(length);
        const auto nlen = static_cast<std::uint16_t>(~len);
        out.insert(out.end(), {static_cast<std::uint8_t>(last ? 1 : 0), static_cast<std::uint8_t>(len & 0xFF),
                               static_cast<std::uint8_t>(len >> 8), static_cast<std::uint8_t>(nlen & 0xFF),
                               static_cast<std::uint8_t>(nlen >> 8)});
        out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                   bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < bytes.size());
    return out;
}

InflateResult Compress::Inflate(std::span<const std::uint8_t> packed, std::size_t maxBytes) {
    InflateResult result;
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK) {
        result.error = "cannot start unpacking";
        return result;
    }
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    // One byte of room beyond the cap tells "exactly at the cap" from "over it".
    std::vector<std::uint8_t> out(std::min<std::size_t>(maxBytes + 1, 4096));
    int status = Z_OK;
    while (true) {
        stream.next_out = out.data() + stream.total_out;
        stream.avail_out = static_cast<uInt>(out.size() - stream.total_out);
        status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_STREAM_END || (status != Z_OK && status != Z_BUF_ERROR))
            break;
        if (stream.total_out > maxBytes)
            break;
        if (stream.avail_out == 0) {
            out.resize(std::min<std::size_t>(out.size() * 2, maxBytes + 1));
            continue;
        }
        // No room was wanted and nothing more came: the data ends before its last block.
        break;
    }
    const std::size_t produced = stream.total_out;
    const bool trailing = stream.avail_in != 0;
    inflateEnd(&stream);
    if (produced > maxBytes) {
        result.error = "unpacks to more than " + std::to_string(maxBytes) + " bytes";
    } else if (status == Z_DATA_ERROR || status == Z_MEM_ERROR || status == Z_NEED_DICT) {
        result.error = "packed data is damaged";
    } else if (status != Z_STREAM_END) {
        result.error = "packed data is cut short";
    } else if (trailing) {
        result.error = "packed data has bytes after its end";
    } else {
        out.resize(produced);
        result.bytes = std::move(out);
    }
    return result;
}

std::uint32_t Compress::Crc32(std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

} // namespace host
