// The paint primitives. Colours replace what is there (no blending), later strokes over earlier ones.
#include "game/ui/pixel_canvas.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace game {

namespace {

// Columns or rows [floor(low), ceil(high)) limited to the canvas. Bounds far beyond the canvas (or NaN)
// limit to it before the conversion to int.
std::pair<int, int> Span(float low, float high, int size) {
    const float first = std::floor(low);
    const float last = std::ceil(high);
    // Comparisons with NaN are false, so a NaN bound becomes 0 at either end, and a NaN high end
    // leaves an empty range. For size 10, low 2.3 and high 5.1 give {2, 6}, which covers columns 2
    // to 5.
    const int from = first > 0.0f ? (first < static_cast<float>(size) ? static_cast<int>(first) : size) : 0;
    const int to = last > 0.0f ? (last < static_cast<float>(size) ? static_cast<int>(last) : size) : 0;
    return {from, to};
}

} // namespace

// The sides are limited first because the pixel count is built from them, and each is widened
// before multiplying so that the product does not overflow an int.
PixelCanvas::PixelCanvas(int width, int height)
    : _width(std::max(width, 0)), _height(std::max(height, 0)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height),
              Rgba{0.0f, 0.0f, 0.0f, 0.0f}) {}

// The point must lie on the canvas. The assert vanishes under NDEBUG, so the paint methods clip
// their ranges before they call Set.
std::size_t PixelCanvas::Index(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < _width && y < _height);
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x);
}

void PixelCanvas::PaintRect(int left, int bottom, int right, int top, Rgba color) {
    const int x0 = std::max(0, left);
    const int x1 = std::min(_width, right);
    const int y0 = std::max(0, bottom);
    const int y1 = std::min(_height, top);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            Set(x, y, color);
}

void PixelCanvas::PaintCircle(float cx, float cy, float radius, Rgba color) {
    const auto [x0, x1] = Span(cx - radius, cx + radius, _width);
    const auto [y0, y1] = Span(cy - radius, cy + radius, _height);
    // Squared distances are compared, which needs no square root. With cx = 10 and radius 4 the
    // columns run from 6 to 13: pixel 6 at distance 4 is painted, pixel 14 is outside the range.
    const float r2 = radius * radius;
    for (int y = y0; y < y1; ++y) {
        const float dy = static_cast<float>(y) - cy;
        for (int x = x0; x < x1; ++x) {
            const float dx = static_cast<float>(x) - cx;
            if (dx * dx + dy * dy <= r2)
                Set(x, y, color);
        }
    }
}

void PixelCanvas::PaintLine(Vec2 start, Vec2 end, float width, Rgba color) {
    const float h = width / 2.0f;
    const auto [x0, x1] = Span(std::min(start.x, end.x) - h, std::max(start.x, end.x) + h, _width);
    const auto [y0, y1] = Span(std::min(start.y, end.y) - h, std::max(start.y, end.y) + h, _height);
    const Vec2 d = end - start;
    const float lengthSquared = d.x * d.x + d.y * d.y;
    const float h2 = h * h;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float px = static_cast<float>(x);
            const float py = static_cast<float>(y);
            // Position of the nearest point along the segment, 0 at start and 1 at end. It stays 0
            // when both ends coincide, which avoids dividing by zero and paints a disc.
            float t = 0.0f;
            if (lengthSquared > 0.0f)
                t = std::clamp(((px - start.x) * d.x + (py - start.y) * d.y) / lengthSquared, 0.0f, 1.0f);
            // The clamp is what rounds the ends. From (0, 0) to (10, 0) with width 6, pixel (12,
            // 1) has t = 1.2, limited to 1, so its squared distance to (10, 0) is 5, within 9.
            const float qx = px - (start.x + t * d.x);
            const float qy = py - (start.y + t * d.y);
            if (qx * qx + qy * qy <= h2)
                Set(x, y, color);
        }
    }
}

} // namespace game
