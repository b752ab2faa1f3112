// The PNG encoder: filtering, zlib deflate and the chunk framing.
#include "host/render/png_writer.hpp"

#include <cstdio>
#include <cstring>
#include <zlib.h>

namespace host {

namespace {

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.insert(out.end(), {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                           static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data,
              std::size_t size) {
    PutU32(out, static_cast<std::uint32_t>(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0)
        out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0L, &out[start], static_cast<uInt>(size + 4));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

/// A filtered byte read as signed, made positive: the usual guess at which filter compresses best
/// sums these over the row.
inline unsigned Magnitude(std::uint8_t v) {
    return v < 128 ? v : 256u - v;
}

} // namespace

std::vector<std::uint8_t> EncodePng(const Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        return {};
    bool opaque = true;
    for (std::size_t i = 3; i < image.rgba.size() && opaque; i += 4)
        opaque = image.rgba[i] == 255;
    const std::size_t channels = opaque ? 3 : 4;
    const std::size_t width = static_cast<std::size_t>(image.width);
    const std::size_t stride = width * channels;

    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK)
        return {};
    // Rows are filtered and fed to zlib one at a time; `row` and `previous` hold unfiltered pixels, and
    // `line` the filtered row behind its filter byte.
    std::vector<std::uint8_t> compressed;
    std::vector<std::uint8_t> row(stride), previous(stride, 0), sub(stride), up(stride), line(stride + 1);
    std::vector<std::uint8_t> chunk(1 << 16);
    bool ok = true;
    for (int y = 0; y < image.height && ok; ++y) {
        const std::uint8_t* src = &image.rgba[static_cast<std::size_t>(y) * width * 4];
        if (opaque)
            for (std::size_t x = 0; x < width; ++x) {
                row[x * 3] = src[x * 4];
                row[x * 3 + 1] = src[x * 4 + 1];
                row[x * 3 + 2] = src[x * 4 + 2];
            }
        else
            std::memcpy(row.data(), src, stride);
        // Plain loops without branches, so the compiler can vectorise them: this is much of the work.
        unsigned long subCost = 0, upCost = 0;
        for (std::size_t i = 0; i < channels; ++i)
            sub[i] = row[i];
        for (std::size_t i = channels; i < stride; ++i)
            sub[i] = static_cast<std::uint8_t>(row[i] - row[i - channels]);
        for (std::size_t i = 0; i < stride; ++i)
            up[i] = static_cast<std::uint8_t>(row[i] - previous[i]);
        for (std::size_t i = 0; i < stride; ++i) {
            subCost += Magnitude(sub[i]);
            upCost += Magnitude(up[i]);
        }
        const bool useUp = y > 0 && upCost < subCost;
        line[0] = useUp ? 2 : 1;
        std::memcpy(line.data() + 1, useUp ? up.data() : sub.data(), stride);
        row.swap(previous);

        const bool last = y + 1 == image.height;
        z.next_in = line.data();
        z.avail_in = static_cast<uInt>(line.size());
        int result = Z_OK;
        do {
            z.next_out = chunk.data();
            z.avail_out = static_cast<uInt>(chunk.size());
            result = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.insert(compressed.end(), chunk.data(), chunk.data() + (chunk.size() - z.avail_out));
        } while (result == Z_OK && (z.avail_out == 0 || (last && result != Z_STREAM_END)));
        ok = last ? result == Z_STREAM_END : result == Z_OK || result == Z_BUF_ERROR;
    }
    deflateEnd(&z);
    if (!ok)
        return {};

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(image.width));
    PutU32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, static_cast<std::uint8_t>(opaque ? 2 : 6), 0, 0, 0});
    PutChunk(out, "IHDR", header.data(), header.size());
    PutChunk(out, "IDAT", compressed.data(), compressed.size());
    PutChunk(out, "IEND", nullptr, 0);
    return out;
}

bool WritePng(const Image& image, const std::filesystem::path& file) {
    const std::vector<std::uint8_t> png = EncodePng(image);
    if (png.empty())
        return false;
    std::FILE* f = std::fopen(file.string().c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    const bool closed = std::fclose(f) == 0;
    if (!(written && closed))
        std::filesystem::remove(file);
    return written && closed;
}

} // namespace host
