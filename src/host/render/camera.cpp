// The camera's view: orthographic size, aspect, and mapping between screen and world points.
#include "host/render/camera.hpp"

#include "host/render/render_list.hpp"
#include "host/scene/game_object.hpp"
#include "host/scene/scene.hpp"
#include "host/screen/screen.hpp"

#include <algorithm>

namespace host {

namespace {
constexpr SizeInt DefaultPixelSize{1280, 720};

SizeInt SizeOf(const Screen& screen) {
    return {screen.Width(), screen.Height()};
}
} // namespace

void Camera::SetOrthographicSize(float halfHeight) {
    // A NaN fails this comparison too, so it becomes the minimum instead of reaching the division
    // in WorldToScreenMatrix.
    _orthographicSize = halfHeight > MinOrthographicSize ? halfHeight : MinOrthographicSize;
}

// A live screen wins, then the last drawn size if both sides are positive, then the fixed default,
// so the result is usable before anything is drawn.
SizeInt Camera::PixelSize() const {
    if (const Screen* screen = Host().screen)
        return SizeOf(*screen);
    if (_drawnSize.width > 0 && _drawnSize.height > 0)
        return _drawnSize;
    return DefaultPixelSize;
}

float Camera::AspectOf(SizeInt pixels) {
    return static_cast<float>(pixels.width) / static_cast<float>(std::max(pixels.height, 1));
}

// The right-hand factor applies first: it moves the camera to the origin, then the left one turns
// the world against the camera's rotation, scales it and centres it. With size 5 on 1280x720, a
// unit is 720 / 10 = 72 pixels, so a point 2 units right of an unrotated camera lands at x = 640 +
// 144 = 784.
Affine2D Camera::WorldToScreenMatrix(SizeInt screenPixels) const {
    const float height = static_cast<float>(std::max(screenPixels.height, 1));
    const float pixelsPerUnit = height / (2.0f * _orthographicSize);
    const GameObject& object = Object();
    const Vec2 center{0.5f * static_cast<float>(screenPixels.width), 0.5f * height};
    return Affine2D::FromTrs(center, -object.Rotation(), {pixelsPerUnit, pixelsPerUnit}) *
           Affine2D::FromTrs(-object.Position().XY(), 0.0f, {1.0f, 1.0f});
}

Vec2 Camera::ScreenToWorld(Vec2 pixels, SizeInt screenPixels) const {
    return WorldToScreenMatrix(screenPixels).Inverse().TransformPoint(pixels);
}

Vec2 Camera::ScreenToWorld(Vec2 pixels, const Screen& screen) const {
    return ScreenToWorld(pixels, SizeOf(screen));
}

Vec2 Camera::WorldToScreen(Vec2 world, SizeInt screenPixels) const {
    return WorldToScreenMatrix(screenPixels).TransformPoint(world);
}

Vec2 Camera::WorldToScreen(Vec2 world, const Screen& screen) const {
    return WorldToScreen(world, SizeOf(screen));
}

// Null when the scene has no render list, so callers must check.
Camera* Camera::Main(const Scene& scene) {
    const RenderList* list = scene.FindSystem<RenderList>();
    return list != nullptr ? list->MainCamera() : nullptr;
}

void Camera::Awake() {
    // Taken here and not in OnEnable, so disabling and enabling again keeps the same number.
    _sequence = GetScene().System<RenderList>().NextSequence();
}

void Camera::OnEnable() {
    GetScene().System<RenderList>().Add(*this);
}

void Camera::OnDisable() {
    GetScene().System<RenderList>().Remove(*this);
}

} // namespace host
