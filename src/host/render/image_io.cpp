// Saving frames as PNG files.
#include "host/render/image_io.hpp"

#include "host/render/png_writer.hpp"

namespace host {

bool SaveImagePng(const Image& image, const std::filesystem::path& file) {
    return WritePng(image, file);
}

} // namespace host
