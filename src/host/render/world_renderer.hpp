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
/// order. Consecutive quads and strips on the same texture go to the device as one call. Everything
/// is in the device's real pixels; the buffers are kept from frame to frame.
class WorldRenderer {
public:
    struct Stats {
        int drawCalls = 0; // DrawGeometry calls
        int drawn = 0;     // renderers submitted
        int culled = 0;    // renderers wholly off screen
    };

    explicit WorldRenderer(RenderDevice& device) : _device(device) {}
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
    };

    void Submit(const std::vector<DrawItem>& items);
    void Flush(const Texture2D* texture);

    RenderDevice& _device;
    std::vector<DrawItem> _items;
    std::vector<Vertex2D> _vertices; // every visible renderer's device-space vertices
    std::vector<int> _lineIndices;   // strip triangles, indexing _vertices
    std::vector<Vertex2D> _batchVertices;
    std::vector<int> _batchIndices;
    Stats _stats;
};

} // namespace host
