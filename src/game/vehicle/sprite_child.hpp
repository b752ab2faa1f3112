// The one way the game's visuals hang a sprite under a parent object: placed, turned and scaled in the
// parent's frame, tinted and ordered.
#pragma once

#include "game/domain/rgba.hpp"
#include "game/domain/vec2.hpp"

#include <memory>
#include <string>

namespace host {
class GameObject;
struct Sprite;
} // namespace host

namespace game {

/// A new child of `parent` named `name` showing `sprite`; `angle` in degrees.
host::GameObject& AddSpriteChild(host::GameObject& parent, std::string name, Vec2 position, Vec2 scale,
                                 float angle, const std::shared_ptr<host::Sprite>& sprite, Rgba color,
                                 int order);

} // namespace game
