// An axis-aligned rectangle in world metres: lower-left corner, width and height.
#pragma once

#include "game/domain/vec2.hpp"

namespace game {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    /// The left and bottom edges belong to the rectangle, the right and top edges do not.
    constexpr bool Contains(Vec2 p) const {
        return x <= p.x && p.x < x + width && y <= p.y && p.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace game
