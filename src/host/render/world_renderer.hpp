// Draws a scene's world (sprites and polylines) through its main camera.
#pragma once

#include "host/render/render_device.hpp"

#include <cstdint>
#include <vector>

namespace host {

class Scene;
class Screen;

/// Drawing order: ascending sorting order; equal orders draw the farther object first (larger
/// world z, as the camera looks along +z); equal orders and depths draw in the renderers' creation
/// order. Renderers under an opaque sprite that covers the whole output are not drawn. Consecutive quads and
/// strips on the same texture go to the device as one call. Everything is in the device's real pixels; the
/// buffers are kept from frame to frame.
///
/// On a device with a layer (the software renderer), the longest run of renderers at the bottom of
/// the drawing order that looked exactly the same two frames running (same device-space vertices,
/// colours, textures and texture versions, same clear colour and size) is drawn once into the layer
/// and copied back while it stays the same; everything above it is drawn as usual. Any change in that
/// run, a camera move included, drops the layer that very frame, so it never shows stale pixels and
/// the picture is the one drawing everything would give. A run too small to pay for the copy is not
/// kept.
class WorldRenderer {
public:
    struct Stats {
        int drawCalls = 0;         // DrawGeometry calls
        int drawn = 0;             // renderers submitted (from the layer or drawn)
        int culled = 0;            // renderers wholly off screen
        int hidden = 0;            // renderers under an opaque quad that covers the whole output
        int fromLayer = 0;         // renderers shown by copying the kept layer
        bool layerRedrawn = false; // the layer was drawn anew this frame
    };

    explicit WorldRenderer(RenderDevice& device) : _device(device) {}
    /// On by default; off draws everything every frame (for comparisons).
    void SetLayerEnabled(bool on) { _layerEnabled = on; }
    /// Clears to the main camera's colour and draws every visible renderer; without a camera it
    /// clears to black and draws nothing.
    void Render(Scene& scene, const Screen& screen);
    /// What the last Render did.
    const Stats& LastStats() const { return _stats; }

private:
    struct DrawItem {
        int order = 0;
        float depth = 0.0f;
        std::uint64_t sequence = 0;
        const Texture2D* texture = nullptr; // null: flat colour
        std::uint32_t firstVertex = 0;
        std::uint32_t vertexCount = 0;
        std::uint32_t firstIndex = 0; // into _lineIndices; quads use the fixed quad pattern
        std::uint32_t indexCount = 0;
        float area = 0.0f; // on-screen bounding box, pixels
    };
    /// What a run of drawn items looked like: enough to tell whether a later frame draws the same.
    struct Look {
        struct Item {
            std::uint64_t textureId = 0; // 0: flat colour
            std::uint64_t textureVersion = 0;
            std::uint32_t vertexCount = 0;
            std::uint32_t indexCount = 0;
        };
        std::vector<Item> items;
        std::vector<Vertex2D> vertices;
        std::vector<int> indices; // relative to each item's first vertex
        Color clear;
        SizeInt size;

        void Assign(const WorldRenderer& from, std::size_t count, Color clearColor, SizeInt outputSize);
        /// How many leading items of `from`'s sorted list look the same as here.
        std::size_t CommonPrefix(const WorldRenderer& from, Color clearColor, SizeInt outputSize) const;
    };

    void Submit(std::size_t begin, std::size_t end);
    void Flush(const Texture2D* texture);
    /// Draws the sorted items, the bottom run through the layer where that pays.
    void Draw(Color clear, SizeInt size);
    bool WorthKeeping(std::size_t begin, std::size_t end, SizeInt size) const;

    RenderDevice& _device;
    std::vector<DrawItem> _items;
    std::vector<Vertex2D> _vertices; // every visible renderer's device-space vertices
    std::vector<int> _lineIndices;   // strip triangles, indexing _vertices
    std::vector<Vertex2D> _batchVertices;
    std::vector<int> _batchIndices;
    Stats _stats;
    bool _layerEnabled = true;
    Look _previous;              // the whole of last frame's drawing
    std::size_t _lastCommon = 0; // how many items last frame shared with the one before
    // How many leading items of `_previous` the device's layer holds; 0: none. The layer is only ever
    // drawn from a frame's leading items and kept while later frames start the same, so those items
    // are always the first ones of the frame before.
    std::size_t _layerItems = 0;
    std::uint64_t _layerGeneration = 0; // the device's, when this renderer drew the layer
};

} // namespace host
