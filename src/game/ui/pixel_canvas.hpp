// A canvas of colours painted in code (part icons, level thumbnails), row 0 at the bottom, with the paint
// primitives rect, circle and line. Every pixel (x, y) stands at the integer point (x, y) for the
// distance tests, and everything outside the canvas is skipped, never wrapped.
#pragma once

#include "game/domain/rgba.hpp"
#include "game/domain/vec2.hpp"

#include <span>
#include <vector>

namespace game {

class PixelCanvas {
public:
    /// width × height pixels, all transparent black (0, 0, 0, 0).
    PixelCanvas(int width, int height);
    /// The square canvas the part icons are painted on.
    static PixelCanvas Square(int size) { return PixelCanvas(size, size); }

    int Width() const { return _width; }
    int Height() const { return _height; }
    /// Row-major, row 0 at the bottom: pixel (x, y) is entry y · width + x.
    std::span<const Rgba> Pixels() const { return _pixels; }
    Rgba At(int x, int y) const { return _pixels[Index(x, y)]; }
    void Set(int x, int y, Rgba color) { _pixels[Index(x, y)] = color; }

    /// Fills left ≤ x < right, bottom ≤ y < top (right and top exclusive); nothing when right ≤ left.
    void PaintRect(int left, int bottom, int right, int top, Rgba color);
    /// Fills the pixels within `radius` (inclusive) of the centre, over the columns floor(cx − r) up to,
    /// excluding, ceil(cx + r), and the same rows for cy.
    void PaintCircle(float cx, float cy, float radius, Rgba color);
    /// A capsule: the pixels within width / 2 (inclusive) of the segment, over its box grown by width / 2
    /// (floor of the low sides, ceiling of the high sides, exclusive).
    void PaintLine(Vec2 start, Vec2 end, float width, Rgba color);

private:
    std::size_t Index(int x, int y) const;

    int _width;
    int _height;
    std::vector<Rgba> _pixels;
};

} // namespace game
