// Draws a sprite at its object's world transform, tinted, in the order of its sorting order.
#pragma once

#include "host/math/color.hpp"
#include "host/render/renderer.hpp"
#include "host/render/sprite.hpp"

#include <memory>

namespace host {

/// The quad is the sprite's world size (texels / pixels per unit) placed around its pivot at the
/// object's origin, then carried by the object's full world transform (rotation and scale included).
/// The tint multiplies every texel; a null sprite or a fully transparent tint draws nothing.
class SpriteRenderer final : public Renderer {
public:
    SpriteRenderer() : Renderer(Kind::Sprite) {}

    const std::shared_ptr<host::Sprite>& Sprite() const { return _sprite; }
    const std::shared_ptr<host::Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<host::Sprite> sprite) { _sprite = std::move(sprite); }

    host::Color Color() const { return _color; }
    void SetColor(host::Color color) { _color = color; }

private:
    std::shared_ptr<host::Sprite> _sprite;
    host::Color _color{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace host
