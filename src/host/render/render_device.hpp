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

    // Kept layers: offscreen pictures that drawing can be sent into and that are copied back to the
    // output unscaled in one copy each.

    using LayerId = std::uint64_t;
    /// Whether BeginLayer can succeed at all.
    virtual bool SupportsLayer() const { return false; }
    /// Whether the device draws vertices at whole pixels anyway (SDL's software renderer truncates
    /// them), so a caller may round them first and shift a picture by whole pixels without changing it.
    virtual bool DrawsWholePixels() const { return false; }
    /// A layer handle no other caller of this device holds; 0 when the device has no layers.
    virtual LayerId NewLayerId() { return 0; }
    /// Sends Clear and DrawGeometry into the layer (made, or made again at a new size, as needed) until
    /// EndLayer; false, changing nothing, when the device cannot.
    virtual bool BeginLayer(LayerId /*layer*/, SizeInt /*size*/) { return false; }
    virtual void EndLayer() {}
    /// Copies the layer as last drawn, unscaled and replacing what is there, onto the output with its
    /// top-left corner at (x, y); false when there is none.
    virtual bool DrawLayer(LayerId /*layer*/, int /*x*/, int /*y*/) { return false; }
    /// Copies the output as drawn so far into the layer (made, or made again at the output's size, as
    /// needed); false when the device cannot.
    virtual bool CaptureLayer(LayerId /*layer*/) { return false; }
    /// Frees the layer's pixels; the handle is not used again.
    virtual void ReleaseLayer(LayerId /*layer*/) {}
};

} // namespace host
