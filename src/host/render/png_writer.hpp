// A small PNG encoder for frames read back from the device: fast compression, because tests and tools
// write many screenshots and the library default spends tens of milliseconds per frame.
#pragma once

#include "host/render/render_device.hpp"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace host {

/// Eight bits per channel; RGB when every pixel is opaque, else RGBA. Each row takes the Sub or Up
/// filter, whichever leaves smaller values, and the data is deflated with zlib's run-length strategy,
/// which suits rendered pictures (flat fills, repeated rows) at a fraction of the default's cost.
/// Empty when the image is malformed or compression fails.
std::vector<std::uint8_t> EncodePng(const Image& image);

/// False when the image is malformed or the file cannot be written.
bool WritePng(const Image& image, const std::filesystem::path& file);

} // namespace host
