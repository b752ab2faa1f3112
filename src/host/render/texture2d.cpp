// Texture pixels set in code, with a version the device uploads by.
#include "host/render/texture2d.hpp"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace host {

namespace {
// Counts from 1, leaving 0 for WorldRenderer::Look to record items without a texture; atomic, so
// textures built on different threads still get distinct ids.
std::atomic<std::uint64_t> nextTextureId{1};
}

// Sizes below 1 become 1, so there is at least one texel and GetPixel's clamp range is valid.
// Texels start as transparent black.
Texture2D::Texture2D(int width, int height, std::string name)
    : _width(std::max(width, 1)), _height(std::max(height, 1)), _name(std::move(name)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4, 0),
      _id(nextTextureId++) {}

void Texture2D::SetFilter(FilterMode filter) {
    if (_filter != filter) {
        _filter = filter;
        ++_version;
    }
}

// Leaves the version alone, so the change counts only after Apply().
void Texture2D::SetPixel(int x, int y, Color color) {
    assert(x >= 0 && y >= 0 && x < _width && y < _height);
    // At width 4, texel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
}

bool Texture2D::SetPixels(std::span<const Color> colors) {
    if (colors.size() != static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height))
        return false;
    std::uint8_t* p = _pixels.data();
    for (const Color& c : colors) {
        p[0] = ToByte(c.r);
        p[1] = ToByte(c.g);
        p[2] = ToByte(c.b);
        p[3] = ToByte(c.a);
        p += 4;
    }
    return true;
}

// Scans once per version and reuses the answer until the version moves.
bool Texture2D::IsOpaque() const {
    if (_opaqueVersion != _version) {
        _opaque = true;
        // Byte 3 is the first alpha; the scan stops at the first one below 255.
        for (std::size_t i = 3; i < _pixels.size() && _opaque; i += 4)
            _opaque = _pixels[i] == 255;
        _opaqueVersion = _version;
    }
    return _opaque;
}

Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    const std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

} // namespace host
