#include "host/render/world_renderer.hpp"

namespace host {

void WorldRenderer::Render(Scene&, const Screen&) {
    _device.Clear({0.0f, 0.0f, 0.0f, 1.0f});
}

} // namespace host
