// Many tinted sprites drawn by one renderer: for pictures of thousands of parts, where an object and a
// sprite renderer per quad would cost far more to make, sort and let go than the quads cost to draw.
#pragma once

#include "host/math/affine2d.hpp"
#include "host/math/color.hpp"
#include "host/render/renderer.hpp"
#include "host/render/sprite.hpp"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace host {

/// Each quad is drawn exactly as a SpriteRenderer would draw it on a child object whose world transform
/// is this object's world transform times the quad's `transform`, with the quad's sprite, tint and
/// sorting order, and ordered among all the scene's renderers as if that sprite renderer had been
/// created when the quad was added. The object's own sorting order is not used. Quads can only be
/// added while the renderer is on an object (they take their place in the scene's creation order).
class QuadBatchRenderer final : public Renderer {
public:
    struct Quad {
        Affine2D transform; // relative to the object
        std::shared_ptr<host::Sprite> sprite;
        host::Color color{1.0f, 1.0f, 1.0f, 1.0f};
        int order = 0;
        std::uint64_t sequence = 0; // creation order among the scene's renderers
    };

    QuadBatchRenderer() : Renderer(Kind::Quads) {}

    void Clear() { _quads.clear(); }
    void Reserve(std::size_t count) { _quads.reserve(count); }
    void Add(const Affine2D& transform, const std::shared_ptr<host::Sprite>& sprite, host::Color color,
             int order);
    std::span<const Quad> Quads() const { return _quads; }

private:
    std::vector<Quad> _quads;
};

} // namespace host
