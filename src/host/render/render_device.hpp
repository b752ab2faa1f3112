// The drawing backend: an SDL renderer on a window, or the software renderer on an offscreen surface.
#pragma once

#include "host/math/color.hpp"
#include "host/math/rect.hpp"
#include "host/math/vec2.hpp"
#include "host/render/texture2d.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace host {

/// Device space: pixels with the origin at the top left, y down (as SDL draws).
struct Vertex2D {
    Vec2 position;
    Color color; // the tint: multiplies the texel
    Vec2 uv;     // 0..1; v = 0 is the texture's top row (its last pixel row)
};

/// A frame read back from the device: top row first, four bytes per pixel (r, g, b, a).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual SizeInt OutputSize() const = 0;
    virtual void Clear(Color color) = 0;
    /// Draws indexed triangles with alpha blending; a null texture draws flat colour. Submission order
    /// is drawing order. The texture is uploaded (again) when its Version changed.
    virtual void DrawGeometry(const Texture2D* texture, std::span<const Vertex2D> vertices,
                              std::span<const int> indices) = 0;
    /// Limits drawing to a device-space rectangle; nullopt draws everywhere.
    virtual void SetClip(std::optional<RectInt> clip) = 0;
    /// Reads the frame drawn so far; false when the device cannot.
    virtual bool ReadPixels(Image& out) = 0;
    virtual void Present() = 0;

    // A cached layer: one offscreen copy of the output that drawing can be sent into and that can be
    // put back over the whole output in one copy. Devices where redrawing is cheap (a GPU) need none.

    /// Whether BeginLayer can succeed at all.
    virtual bool SupportsLayer() const { return false; }
    /// Sends Clear and DrawGeometry into the layer (sized to the output) until EndLayer; false, changing
    /// nothing, when the device cannot.
    virtual bool BeginLayer() { return false; }
    virtual void EndLayer() {}
    /// Replaces the whole output with the layer as last drawn; false when there is none.
    virtual bool DrawLayer() { return false; }
};

} // namespace host
