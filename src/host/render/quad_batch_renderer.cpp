// Adding quads to a batch in the scene's creation order of renderers.
#include "host/render/quad_batch_renderer.hpp"

namespace host {

void QuadBatchRenderer::Add(const Affine2D& transform, const std::shared_ptr<host::Sprite>& sprite,
                            host::Color color, int order) {
    _quads.push_back({transform, sprite, color, order, NewSequence()});
}

} // namespace host
