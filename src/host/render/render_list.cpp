// Keeping the scene's draw list and cameras current as renderers come and go.
#include "host/render/render_list.hpp"

#include "host/render/camera.hpp"
#include "host/render/renderer.hpp"

#include <algorithm>
#include <cassert>

namespace host {

namespace {
// Has to equal the initial value of Renderer::_listIndex, or a renderer that was never added would
// count as listed.
constexpr std::size_t NotListed = static_cast<std::size_t>(-1);
}

void RenderList::Add(Renderer& renderer) {
    if (renderer._listIndex != NotListed)
        return;
    renderer._listIndex = _renderers.size();
    _renderers.push_back(&renderer);
}

void RenderList::Remove(Renderer& renderer) {
    const std::size_t index = renderer._listIndex;
    if (index == NotListed)
        return;
    assert(index < _renderers.size() && _renderers[index] == &renderer);
    Renderer* last = _renderers.back();
    // The last entry fills the gap, so nothing else shifts but the order changes: removing A from
    // [A, B, C] leaves [C, B].
    _renderers[index] = last;
    last->_listIndex = index;
    _renderers.pop_back();
    // Stays after the move: when the renderer is itself the last entry, the move has just written
    // its old index back.
    renderer._listIndex = NotListed;
}

void RenderList::Add(Camera& camera) {
    if (std::find(_cameras.begin(), _cameras.end(), &camera) != _cameras.end())
        return;
    // Keeps cameras ascending by sequence, which MainCamera relies on: 2 enabled again goes
    // between 1 and 3.
    const auto at =
        std::upper_bound(_cameras.begin(), _cameras.end(), &camera,
                         [](const Camera* a, const Camera* b) { return a->_sequence < b->_sequence; });
    _cameras.insert(at, &camera);
}

void RenderList::Remove(Camera& camera) {
    std::erase(_cameras, &camera);
}

Camera* RenderList::MainCamera() const {
    for (Camera* camera : _cameras)
        if (camera->IsMain())
            return camera;
    return _cameras.empty() ? nullptr : _cameras.front();
}

} // namespace host
