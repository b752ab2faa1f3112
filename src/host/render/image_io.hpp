// Writing frames read back from the device as PNG files, and reading pictures.
#pragma once

#include "host/render/render_device.hpp"

#include <filesystem>
#include <memory>

namespace host {

/// False when the file cannot be written.
bool SaveImagePng(const Image& image, const std::filesystem::path& file);
/// A PNG or JPEG as a texture (row 0 at the bottom); null when absent or unreadable.
std::shared_ptr<Texture2D> LoadImageTexture(const std::filesystem::path& file, const std::string& name);

} // namespace host
