// Axis-aligned rectangles: float rectangles for GUI and world, int rectangles for pixels.
#pragma once

namespace host {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr bool Contains(float px, float py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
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
