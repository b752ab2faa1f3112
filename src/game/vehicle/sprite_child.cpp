// A sprite hung under a parent object.
#include "game/vehicle/sprite_child.hpp"

#include "host/render/sprite_renderer.hpp"
#include "host/scene/scene.hpp"

namespace game {

// Creates an object under the parent in the parent's scene, places it in the parent's frame and
// gives it a renderer with the sprite, tint and draw order. The scale multiplies the sprite's own
// size, so callers must allow for sprites that are not one unit wide.
host::GameObject& AddSpriteChild(host::GameObject& parent, std::string name, Vec2 position, Vec2 scale,
                                 float angle, const std::shared_ptr<host::Sprite>& sprite, Rgba color,
                                 int order) {
    host::GameObject& child = parent.GetScene().CreateObject(std::move(name), &parent);
    child.SetLocalPosition({position.x, position.y, 0.0f});
    child.SetLocalRotation(angle);
    child.SetLocalScale({scale.x, scale.y});
    auto& renderer = child.AddComponent<host::SpriteRenderer>();
    renderer.SetSprite(sprite);
    renderer.SetColor(color);
    renderer.SetSortingOrder(order);
    return child;
}

} // namespace game
