// RGBA8 textures filled from pixel arrays in code; the render device uploads them on first draw.
#pragma once

#include "host/math/color.hpp"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace host {

enum class FilterMode : std::uint8_t { Point, Bilinear };

/// Pixels are row-major with row 0 at the bottom and column 0 at the left; edges clamp.
/// Changing pixels takes effect on screen after Apply().
class Texture2D {
public:
    Texture2D(int width, int height, std::string name = {});

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::string& Name() const { return _name; }
    FilterMode Filter() const { return _filter; }
    void SetFilter(FilterMode filter);

    void SetPixel(int x, int y, Color color);
    /// Fills the whole texture from a canvas of Width × Height colours, row-major with row 0 at the
    /// bottom. False, changing nothing, when the canvas has another number of entries.
    bool SetPixels(std::span<const Color> colors);
    Color GetPixel(int x, int y) const;
    /// Four bytes per texel (r, g, b, a), bottom row first.
    std::span<std::uint8_t> Pixels() { return _pixels; }
    std::span<const std::uint8_t> Pixels() const { return _pixels; }
    /// Marks the pixels changed so the device uploads them again.
    void Apply() { ++_version; }

    /// Changes whenever the pixels or filter change; render devices key their upload on it.
    std::uint64_t Version() const { return _version; }
    /// Unique for the life of the process, never reused.
    std::uint64_t Id() const { return _id; }
    /// Expires when the texture (and every copy of it, which shares its id) is gone, so a device can
    /// release its upload at once instead of waiting for it to age out.
    std::weak_ptr<const void> Lifetime() const { return _lifetime; }

private:
    int _width;
    int _height;
    std::string _name;
    FilterMode _filter = FilterMode::Bilinear;
    std::vector<std::uint8_t> _pixels;
    std::uint64_t _version = 1;
    std::uint64_t _id;
    std::shared_ptr<const void> _lifetime = std::make_shared<char>(0);
};

} // namespace host
