// Draws a scene's world (sprites and polylines) through its main camera.
#pragma once

#include "host/render/render_device.hpp"

namespace host {

class Scene;
class Screen;

class WorldRenderer {
public:
    explicit WorldRenderer(RenderDevice& device) : _device(device) {}
    /// Clears to the main camera's colour (black without a camera) and draws every visible renderer.
    void Render(Scene& scene, const Screen& screen);

private:
    RenderDevice& _device;
};

} // namespace host
