// The camera's screen and world mappings at several sizes and aspects, and which camera is main.
#include "host/render/camera.hpp"
#include "host/scene/scene.hpp"
#include "host/screen/screen.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace host {
namespace {

// The orthographic size is half the view's height in world units, and the rotation is in degrees,
// counter-clockwise.
struct MappingCase {
    SizeInt pixels;
    Vec3 position;
    float rotation;
    float orthographicSize;
};

// The scene is given the address of the screen, so the screen has to be declared first: members
// are built in this order and destroyed in reverse, which keeps the pointer valid for the scene's
// whole life.
class CameraTest : public ::testing::Test {
protected:
    Screen screen;
    Scene scene{"Camera", HostServices{.screen = &screen}};

    Camera& AddCamera(const char* name) { return scene.CreateObject(name).AddComponent<Camera>(); }
};

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

TEST_F(CameraTest, ScreenAndWorldMapBothWays) {
    // Landscape, portrait, a single pixel and a turned camera; positions away from the origin
    // catch a mapping that forgets to add the camera's offset.
    const MappingCase cases[] = {
        {{1280, 720}, {3.0f, 2.2f, -10.0f}, 0.0f, 5.5f}, {{720, 1280}, {3.0f, 2.2f, -10.0f}, 0.0f, 5.5f},
        {{200, 100}, {0.0f, 0.0f, -10.0f}, 0.0f, 5.0f},  {{2560, 1440}, {-4.5f, 1.2f, -10.0f}, 0.0f, 18.0f},
        {{1, 1}, {0.0f, 0.0f, 0.0f}, 0.0f, 3.2f},        {{800, 600}, {1.0f, -2.0f, -10.0f}, 30.0f, 4.0f},
    };
    for (const MappingCase& c : cases) {
        Camera& camera = AddCamera("Camera");
        camera.Object().SetPosition(c.position);
        camera.Object().SetRotation(c.rotation);
        camera.SetOrthographicSize(c.orthographicSize);
        const std::string what = std::to_string(c.pixels.width) + "x" + std::to_string(c.pixels.height) +
                                 " rotation " + std::to_string(c.rotation);
        const float w = static_cast<float>(c.pixels.width), h = static_cast<float>(c.pixels.height);
        // Float error grows with the size of the view, so the tolerance does too: 0.0065 units at
        // size 5.5 and 0.019 at size 18.
        const float tolerance = 1e-3f * (1.0f + c.orthographicSize);

        // The screen's centre is the camera's position, whatever the turn.
        ExpectNear(camera.ScreenToWorld({w / 2, h / 2}, c.pixels), c.position.XY(), tolerance, what);
        if (c.rotation == 0.0f) {
            // Height is fixed by the orthographic size and width follows the aspect. At 1280x720
            // and size 5.5 the half width is about 9.78, so pixel (0, 0), the bottom left, maps to
            // about (-6.78, -3.3) for a camera at (3, 2.2).
            const float halfWidth = c.orthographicSize * w / h;
            ExpectNear(camera.ScreenToWorld({0.0f, 0.0f}, c.pixels),
                       c.position.XY() - Vec2{halfWidth, c.orthographicSize}, tolerance,
                       what + " bottom left");
            ExpectNear(camera.ScreenToWorld({w, h}, c.pixels),
                       c.position.XY() + Vec2{halfWidth, c.orthographicSize}, tolerance, what + " top right");
        } else {
            // Turned 30° counter-clockwise: the screen's up is the world's (-sin, cos).
            const Vec2 up = camera.ScreenToWorld({w / 2, h}, c.pixels) - c.position.XY();
            // With size 4 the top middle of the screen lies at about (-2, 3.46) from the camera.
            ExpectNear(up, Vec2{-0.5f, 0.8660254f} * c.orthographicSize, tolerance, what + " up");
        }
        // The point at x = -40 is outside the view in every case, so the mappings must not clamp
        // to the screen. Two conversions add up their rounding, hence the wider tolerance.
        for (const Vec2 world : {Vec2{0.0f, 0.0f}, Vec2{7.25f, -3.5f}, Vec2{-40.0f, 12.0f}}) {
            const Vec2 pixels = camera.WorldToScreen(world, c.pixels);
            ExpectNear(camera.ScreenToWorld(pixels, c.pixels), world, tolerance * 4, what + " round trip");
        }
        EXPECT_FLOAT_EQ(Camera::AspectOf(c.pixels), w / h) << what;
        // Each case removes its camera before the next adds one; the reference must not be used
        // after the flush.
        scene.Destroy(camera.Object());
        scene.FlushDestroyed();
    }
}

TEST_F(CameraTest, SizeLessMappingUsesTheScenesScreen) {
    Camera& camera = AddCamera("Camera");
    camera.SetOrthographicSize(5.0f);
    // The size is set after the camera exists, so the camera has to ask the screen at each call.
    // At 200x100 the aspect is 2, which makes the half width 10 for size 5.
    screen.SetSize(200, 100);
    EXPECT_EQ(camera.PixelSize(), (SizeInt{200, 100}));
    EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
    ExpectNear(camera.ScreenToWorld({200.0f, 100.0f}), {10.0f, 5.0f}, 1e-4f, "top right");
    ExpectNear(camera.WorldToScreen({-10.0f, -5.0f}), {0.0f, 0.0f}, 1e-4f, "bottom left");
}

TEST_F(CameraTest, DegenerateSizesStayUsable) {
    Camera& camera = AddCamera("Camera");
    // Zero would collapse the view to a line and a negative size would flip it, so both are raised
    // to the minimum.
    camera.SetOrthographicSize(0.0f);
    EXPECT_EQ(camera.OrthographicSize(), Camera::MinOrthographicSize);
    camera.SetOrthographicSize(-3.0f);
    EXPECT_EQ(camera.OrthographicSize(), Camera::MinOrthographicSize);
    camera.SetOrthographicSize(5.0f);
    // A zero-height screen counts as one pixel high rather than dividing by zero.
    const Vec2 world = camera.ScreenToWorld({0.0f, 0.0f}, SizeInt{100, 0});
    EXPECT_TRUE(std::isfinite(world.x) && std::isfinite(world.y));
    EXPECT_EQ(Camera::AspectOf({100, 0}), 100.0f);
}

TEST_F(CameraTest, MainIsTheFlaggedOrElseTheFirstLiveCamera) {
    EXPECT_EQ(Camera::Main(scene), nullptr);
    Camera& first = AddCamera("First");
    Camera& second = AddCamera("Second");
    EXPECT_EQ(Camera::Main(scene), &first);
    second.SetMain(true);
    EXPECT_EQ(Camera::Main(scene), &second);
    // A disabled camera keeps its flag but can't be main, so the choice falls back to the first
    // live one.
    second.SetEnabled(false);
    EXPECT_EQ(Camera::Main(scene), &first);
    second.SetEnabled(true);
    first.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(scene), &second);
    // Re-enabling keeps creation order: the first camera is ahead of the second again.
    second.SetMain(false);
    first.Object().SetActive(true);
    EXPECT_EQ(Camera::Main(scene), &first);
    // No flush follows, so a destroyed camera has to drop out of the choice at once. Here the
    // whole object goes; further down just the component is destroyed, with the same effect.
    scene.Destroy(first.Object());
    EXPECT_EQ(Camera::Main(scene), &second);
    scene.Destroy(second);
    EXPECT_EQ(Camera::Main(scene), nullptr);
}

} // namespace
} // namespace host
