// The icon's drawing in units of a 100 × 100 square, scaled to the size asked for.
#include "game/ui/app_icon.hpp"

#include "game/vehicle/sci_fi_visuals.hpp"

namespace game {

PixelCanvas AppIcon::Paint(int size) {
    using V = SciFiVisuals;
    PixelCanvas canvas = PixelCanvas::Square(size);
    const float u = static_cast<float>(size) / 100.0f;
    auto at = [u](float x, float y) { return Vec2{x * u, y * u}; };
    canvas.PaintRect(0, 0, size, size, V::Background);
    // The ground strip and its glow.
    canvas.PaintRect(static_cast<int>(12 * u), static_cast<int>(24 * u), static_cast<int>(88 * u),
                     static_cast<int>(27 * u), V::Rim);
    // The frame: a lower beam and a roof, as the example car's.
    const Vec2 rear = at(30, 40), front = at(70, 40), roof = at(50, 66);
    for (const auto& [a, b] : {std::pair{rear, front}, std::pair{rear, roof}, std::pair{roof, front}})
        canvas.PaintLine(a, b, 6 * u, V::Cyan);
    // The engine in the middle of the lower beam.
    canvas.PaintRect(static_cast<int>(43 * u), static_cast<int>(37 * u), static_cast<int>(57 * u),
                     static_cast<int>(47 * u), V::Orange);
    // Two wheels: tyre, rim, hub.
    for (const Vec2 wheel : {at(30, 37), at(70, 37)}) {
        canvas.PaintCircle(wheel.x, wheel.y, 10 * u, V::Silver);
        canvas.PaintCircle(wheel.x, wheel.y, 8 * u, V::Tire);
        canvas.PaintCircle(wheel.x, wheel.y, 4 * u, V::Rim);
    }
    for (const Vec2 node : {rear, front, roof})
        canvas.PaintCircle(node.x, node.y, 3.5f * u, V::Silver);
    return canvas;
}

} // namespace game
