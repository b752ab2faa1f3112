// Axis-aligned rectangles: float rectangles for GUI and world, int rectangles for pixels.
#pragma once

#include "host/math/vec2.hpp"

namespace host {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    /// The left and bottom (GUI: top) edges belong to the rectangle, the far edges do not.
    constexpr bool Contains(float px, float py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    constexpr bool Contains(Vec2 p) const { return Contains(p.x, p.y); }
    constexpr bool operator==(const Rect&) const = default;
};

struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    constexpr bool operator==(const RectInt&) const = default;
};

struct SizeInt {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const SizeInt&) const = default;
};

} // namespace host
