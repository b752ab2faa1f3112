// The orthographic camera: where the world is seen from, how much of it, and the colour behind it.
#pragma once

#include "host/math/affine2d.hpp"
#include "host/math/color.hpp"
#include "host/math/rect.hpp"
#include "host/math/vec2.hpp"
#include "host/scene/component.hpp"

#include <cstdint>

namespace host {

class Scene;
class Screen;

/// Looks along +z from its object's world position, turned with the object's world rotation (its
/// scale is ignored). The view is 2 × OrthographicSize world units high and aspect × that wide, with
/// aspect = screen width / height in pixels.
///
/// Screen points are pixels with the origin at the bottom left and y up. The overloads without a
/// size map through the scene's Screen (which the runtime keeps at the drawable size); a scene
/// without one uses the size the world renderer last drew at, and 1280 × 720 before any drawing.
class Camera final : public Component {
public:
    static constexpr float MinOrthographicSize = 0.001f;

    /// Half the view's height in world units.
    float OrthographicSize() const { return _orthographicSize; }
    /// Values below MinOrthographicSize (and NaN) become MinOrthographicSize.
    void SetOrthographicSize(float halfHeight);
    host::Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(host::Color color) { _backgroundColor = color; }
    /// A camera flagged main wins Main() over unflagged ones.
    bool IsMain() const { return _isMain; }
    void SetMain(bool isMain) { _isMain = isMain; }

    /// The pixel size the size-less overloads map through (see above).
    SizeInt PixelSize() const;
    /// Screen width / height, the height counted as at least one pixel.
    float Aspect() const { return AspectOf(PixelSize()); }
    static float AspectOf(SizeInt pixels);

    /// The world point under a screen pixel; the screen origin is bottom-left.
    Vec2 ScreenToWorld(Vec2 pixels) const { return ScreenToWorld(pixels, PixelSize()); }
    Vec2 ScreenToWorld(Vec2 pixels, SizeInt screenPixels) const;
    Vec2 ScreenToWorld(Vec2 pixels, const Screen& screen) const;
    /// The screen pixel over a world point; the screen origin is bottom-left.
    Vec2 WorldToScreen(Vec2 world) const { return WorldToScreen(world, PixelSize()); }
    Vec2 WorldToScreen(Vec2 world, SizeInt screenPixels) const;
    Vec2 WorldToScreen(Vec2 world, const Screen& screen) const;
    /// World to screen pixels (bottom-left origin) as one transform.
    Affine2D WorldToScreenMatrix(SizeInt screenPixels) const;

    /// The scene's camera flagged main that was created first; without one, the first live, active
    /// and enabled camera created; null when there is none.
    static Camera* Main(const Scene& scene);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderList;
    friend class WorldRenderer;

    float _orthographicSize = 5.0f;
    host::Color _backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool _isMain = false;
    std::uint64_t _sequence = 0;
    SizeInt _drawnSize{};
};

} // namespace host
