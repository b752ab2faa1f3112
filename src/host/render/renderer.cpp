// Joining and leaving the scene's draw list as a renderer is enabled and disabled.
#include "host/render/renderer.hpp"

#include "host/render/render_list.hpp"
#include "host/scene/scene.hpp"

namespace host {

void Renderer::Awake() {
    _sequence = GetScene().System<RenderList>().NextSequence();
}

std::uint64_t Renderer::NewSequence() {
    return GetScene().System<RenderList>().NextSequence();
}

void Renderer::OnEnable() {
    GetScene().System<RenderList>().Add(*this);
}

void Renderer::OnDisable() {
    GetScene().System<RenderList>().Remove(*this);
}

} // namespace host
