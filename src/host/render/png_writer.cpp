// The PNG encoder: filtering, zlib deflate and the chunk framing.
#include "host/render/png_writer.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <zlib.h>

namespace host {

namespace {

// PNG stores integers with the highest byte first: 500 becomes 0, 0, 1, 244.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.insert(out.end(), {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                           static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data,
              std::size_t size) {
    PutU32(out, static_cast<std::uint32_t>(size));
    // Marks where the type begins. The checksum covers type and data but not the length field,
    // hence `size + 4` bytes from here.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0)
        out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0L, &out[start], static_cast<uInt>(size + 4));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

/// Sum of the filtered bytes read as signed values: the usual guess at which filter compresses best.
unsigned long Cost(const std::uint8_t* row, std::size_t size) {
    // Small steps down count as small: a byte of 255 is read as -1 and adds 1, not 255.
    unsigned long sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        sum += static_cast<unsigned long>(std::abs(static_cast<int>(static_cast<std::int8_t>(row[i]))));
    return sum;
}

} // namespace

std::vector<std::uint8_t> EncodePng(const Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        return {};
    bool opaque = true;
    // Looks at the alpha bytes and stops at the first one that isn't 255, which alone makes the
    // whole picture RGBA.
    for (std::size_t i = 3; i < image.rgba.size() && opaque; i += 4)
        opaque = image.rgba[i] == 255;
    const std::size_t channels = opaque ? 3 : 4;
    const std::size_t width = static_cast<std::size_t>(image.width);
    const std::size_t stride = width * channels;

    // Rows with their filter byte in front; `row` and `previous` hold unfiltered pixels.
    std::vector<std::uint8_t> filtered((stride + 1) * static_cast<std::size_t>(image.height));
    // `previous` starts as zeros, which is what PNG defines as the row above the first.
    std::vector<std::uint8_t> row(stride), previous(stride, 0), sub(stride), up(stride);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* src = &image.rgba[static_cast<std::size_t>(y) * width * 4];
        if (opaque)
            for (std::size_t x = 0; x < width; ++x)
                std::memcpy(&row[x * 3], &src[x * 4], 3);
        else
            std::memcpy(row.data(), src, stride);
        for (std::size_t i = 0; i < stride; ++i) {
            // Subtracts the same channel of the pixel to the left, or 0 for the first pixel. The
            // result wraps at 256 and the decoder's addition wraps back: 10 - 250 is stored as 16,
            // and 250 + 16 gives 10 again.
            sub[i] = static_cast<std::uint8_t>(row[i] - (i >= channels ? row[i - channels] : 0));
            up[i] = static_cast<std::uint8_t>(row[i] - previous[i]);
        }
        // The first row takes Sub, and so does a tie.
        const bool useUp = y > 0 && Cost(up.data(), stride) < Cost(sub.data(), stride);
        std::uint8_t* dst = &filtered[static_cast<std::size_t>(y) * (stride + 1)];
        // The PNG filter codes: 1 is Sub, 2 is Up.
        dst[0] = useUp ? 2 : 1;
        std::memcpy(dst + 1, useUp ? up.data() : sub.data(), stride);
        // The unfiltered row becomes the one above for the next pass; the buffer swapped in is
        // fully overwritten there.
        row.swap(previous);
    }

    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK)
        return {};
    // deflateBound gives the worst-case size, so the single deflate call below has room to finish.
    std::vector<std::uint8_t> compressed(deflateBound(&z, static_cast<uLong>(filtered.size())));
    z.next_in = filtered.data();
    z.avail_in = static_cast<uInt>(filtered.size());
    z.next_out = compressed.data();
    z.avail_out = static_cast<uInt>(compressed.size());
    const int result = deflate(&z, Z_FINISH);
    // Cuts the buffer from the bound to the bytes really produced; IDAT's length is taken from it.
    compressed.resize(z.total_out);
    deflateEnd(&z);
    if (result != Z_STREAM_END)
        return {};

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(image.width));
    PutU32(header, static_cast<std::uint32_t>(image.height));
    // Bit depth 8, colour type 2 (RGB) or 6 (RGBA), then the standard compression and filter
    // methods and no interlacing. The colour type must agree with `channels`.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(opaque ? 2 : 6), 0, 0, 0});
    // PNG requires IHDR first and IEND last.
    PutChunk(out, "IHDR", header.data(), header.size());
    PutChunk(out, "IDAT", compressed.data(), compressed.size());
    PutChunk(out, "IEND", nullptr, 0);
    return out;
}

bool WritePng(const Image& image, const std::filesystem::path& file) {
    // Encoding comes before opening, so a malformed image leaves a file already there untouched.
    const std::vector<std::uint8_t> png = EncodePng(image);
    if (png.empty())
        return false;
    std::FILE* f = std::fopen(file.string().c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Closing flushes buffered data and can fail on its own, so its result counts as well. It runs
    // even after a short write, so the handle is released.
    const bool closed = std::fclose(f) == 0;
    // A partly written picture is removed rather than left behind.
    if (!(written && closed))
        std::filesystem::remove(file);
    return written && closed;
}

} // namespace host
