// A course and a wheel drawn headless, checked at a few pixels; the frame is saved on failure.
#include "game/domain/s0_prototype_config.hpp"
#include "game/level/s0_scenario_factory.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"
#include "host/render/camera.hpp"
#include "host/render/image_io.hpp"
#include "host/render/world_renderer.hpp"
#include "host/scene/scene.hpp"
#include "host/screen/screen.hpp"
#include "host/sdl/sdl_platforms.hpp"
#include "host/time/time.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <string>

namespace game {
namespace {

// Channels are in byte units, 0 to 255, held as int so that differences can go negative before
// std::abs.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

Rgb ToRgb(Rgba c) {
    return {host::ToByte(c.r), host::ToByte(c.g), host::ToByte(c.b)};
}

// Renders one frame without a window, reads it back and compares single pixels with expected
// colours. A platform or read-back failure stops the test at once, while a wrong colour is only
// recorded, so one run reports every bad pixel.
TEST(CourseScreenshot, FlatCourseWallAndWheelShowTheirColours) {
    // 200 x 100 pixels, camera at (5, 0) with half-height 5: ten pixels per metre over x -5..15, y -5..5.
    constexpr host::SizeInt Size{200, 100};
    std::string error;
    auto platform = host::CreateHeadlessPlatform(Size, error);
    ASSERT_TRUE(platform) << error;
    host::Time time;
    host::Screen screen;
    // Has to match the platform's size, since the pixel lookup below assumes a 200 x 100 frame.
    screen.SetSize(Size.width, Size.height);
    host::Scene scene("Course", host::HostServices{.time = &time, .screen = &screen});

    auto& camera = scene.CreateObject("Main Camera").AddComponent<host::Camera>();
    // The view's left edge is 5 - 10 = -5, which is the 5 added to x in the lookup; moving the
    // camera or changing its size means changing that lookup too.
    camera.Object().SetPosition({5.0f, 0.0f, -10.0f});
    camera.SetOrthographicSize(5.0f);
    camera.SetBackgroundColor(SciFiVisuals::Background);

    const S0PrototypeConfig config;
    S0ScenarioFactory::CreateGround(scene, S0Scenario::Flat, config, -1.0f, 0, {}, false);
    host::GameObject& vehicle = scene.CreateObject("Vehicle");
    // The wheel samples below are placed from this centre: the hub 0.05 off on both axes, the tyre
    // 0.93 below it.
    SciFiVisuals::CreateWheelVisual(vehicle, "Wheel", {10.0f, 2.5f}, 2.0f, true, 20);

    host::WorldRenderer renderer(platform->Device());
    renderer.Render(scene, screen);
    host::Image image;
    ASSERT_TRUE(platform->Device().ReadPixels(image));

    // Maps a world point to its pixel, flipping y because row 0 is the top of the image. For
    // (2.05, -0.45) the column is 70 and the row 99 - 45 = 54. Points must lie inside the view, as
    // nothing checks the index.
    const auto at = [&](float x, float y) {
        const int column = static_cast<int>(std::floor((x + 5.0f) * 10.0f));
        const int row = Size.height - 1 - static_cast<int>(std::floor((y + 5.0f) * 10.0f));
        const std::size_t i = (static_cast<std::size_t>(row) * image.width + column) * 4;
        return Rgb{image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
    };
    struct PixelCase {
        const char* what;
        float x;
        float y;
        Rgb expected;
        // The largest difference allowed on each channel separately; 25 lets the hub's green run
        // from 87 to 137.
        int tolerance;
    };
    // Most coordinates end in 5 hundredths to hit the middle of a pixel, so float rounding can't
    // tip the floor into a neighbour.
    const PixelCase cases[] = {
        {"background above the course", 3.05f, 3.05f, ToRgb(SciFiVisuals::Background), 2},
        {"ground face", 2.05f, -0.45f, ToRgb(SciFiVisuals::PlatformFace), 2},
        {"ground body below its face", 2.05f, -0.95f, {6, 10, 18}, 2}, // the lower shadow band
        {"start wall housing", -3.55f, 1.05f, {6, 10, 19}, 2},
        {"wheel hub cap", 10.05f, 2.55f, {25, 112, 188}, 25},
        {"wheel tyre", 10.05f, 1.55f + 0.02f, {2, 3, 6}, 6},
    };
    bool failed = false;
    for (const PixelCase& c : cases) {
        const Rgb actual = at(c.x, c.y);
        const bool ok = std::abs(actual.r - c.expected.r) <= c.tolerance &&
                        std::abs(actual.g - c.expected.g) <= c.tolerance &&
                        std::abs(actual.b - c.expected.b) <= c.tolerance;
        EXPECT_TRUE(ok) << c.what << ": expected (" << c.expected.r << ", " << c.expected.g << ", "
                        << c.expected.b << "), got (" << actual.r << ", " << actual.g << ", " << actual.b
                        << ")";
        failed = failed || !ok;
    }
    if (failed) {
        const auto path = std::filesystem::path(::testing::TempDir()) / "course_screenshot.png";
        // The result only decides whether the path is printed; a failed save doesn't affect the
        // test's outcome.
        if (host::SaveImagePng(image, path))
            std::cout << "frame saved to " << path.string() << "\n";
    }
}

} // namespace
} // namespace game
