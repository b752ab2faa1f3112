// The editor drawn headless on levels 1 to 4: the assembly view, a stroke in progress, a part ghost over
// and off the frame, and the course behind the collapsed drawer, checked at a few pixels. Every frame is
// saved as a file to look at.
#include "game/build/editor/editor_scene_loop.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"
#include "host/render/image_io.hpp"
#include "host/sdl/sdl_platforms.hpp"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace game {
namespace {

using Kind = host::InputEvent::Kind;

struct Rgb {
    int r, g, b;
};

class EditorScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::path(::testing::TempDir()) / "vantorel-editor-shots";
        std::filesystem::create_directories(folder);
    }

    std::unique_ptr<host::Platform> Headless() {
        std::string error;
        auto platform = host::CreateHeadlessPlatform({1280, 720}, error);
        EXPECT_TRUE(platform) << error;
        return platform;
    }
    void Save(const host::Image& image, const std::string& name) {
        ASSERT_GT(image.width, 0) << name;
        EXPECT_TRUE(host::SaveImagePng(image, folder / name)) << name;
    }
    /// The colour at a screen point (origin bottom left), as the image rows run from the top.
    static Rgb At(const host::Image& image, Vec2 screen) {
        const int x = static_cast<int>(std::floor(screen.x));
        const int y = image.height - 1 - static_cast<int>(std::floor(screen.y));
        const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
        return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
    }
    static bool Near(Rgb a, Rgb b, int tolerance) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }

    std::filesystem::path folder;
};

TEST_F(EditorScreenshotTest, LevelsOneToFourInTheirAssemblyStates) {
    const Rgb curtain{6, 17, 27}; // (0.025, 0.065, 0.105)
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE(level);
        test::EditorSceneLoop loop(level, nullptr, {}, Headless());
        EditableBlueprint frame;
        frame.id = "frame";
        const std::vector<Vec2> stroke{{-2.0f, 1.0f}, {2.0f, 1.0f}};
        BlueprintOperations::AddPolyline(frame, stroke, BuildRules{});
        loop.Progress().SaveBlueprint(level, frame);
        S1BuildEditorController& editor = loop.Start();
        const std::string prefix = "level" + std::to_string(level) + "-";

        host::Image image;
        loop.CaptureFrame(image);
        Save(image, prefix + "assembly.png");
        EXPECT_TRUE(Near(At(image, loop.ScreenOf({-1.0f, 3.7f})), curtain, 8))
            << "the canvas, not the course";

        // A stroke held mid-drag: the orange preview between its markers.
        loop.MouseDown(loop.ScreenOf({-2.0f, 3.0f}));
        loop.CaptureFrame(image, {host::InputEvent::Mouse(Kind::MouseMove, loop.ScreenOf({1.0f, 3.0f}))});
        Save(image, prefix + "stroke.png");
        const Rgb preview = At(image, loop.ScreenOf({-0.5f, 3.0f}));
        EXPECT_GT(preview.r, 200) << "orange preview";
        EXPECT_LT(preview.b, 60);
        loop.MouseUp(loop.ScreenOf({-3.0f, 6.9f})); // released over the top bar: lost
        ASSERT_EQ(editor.CurrentBlueprint().beams.size(), 1u);

        // A wheel ghost over the frame, then off it.
        editor.Panels().tool = BuildTool::LargeWheel;
        const float lift = 0.0f; // a mouse lifts nothing
        loop.MouseDown(loop.ScreenOf({1.5f, 1.0f - lift}));
        loop.CaptureFrame(image,
                          {host::InputEvent::Mouse(Kind::MouseMove, loop.ScreenOf({1.5f, 1.1f - lift}))});
        Save(image, prefix + "ghost-valid.png");
        EXPECT_TRUE(editor.Parts().SnapValid());
        const Rgb valid = At(image, loop.ScreenOf({1.5f, 1.45f}));
        EXPECT_GT(valid.b, 150) << "cyan ghost";
        loop.CaptureFrame(image,
                          {host::InputEvent::Mouse(Kind::MouseMove, loop.ScreenOf({0.0f, 3.5f - lift}))});
        Save(image, prefix + "ghost-danger.png");
        EXPECT_FALSE(editor.Parts().SnapValid());
        const Rgb danger = At(image, loop.ScreenOf({0.0f, 3.9f}));
        EXPECT_GT(danger.r, 200) << "red ghost";
        EXPECT_LT(danger.g, 80);
        loop.MouseUp(loop.ScreenOf({0.0f, 3.5f - lift}));

        // With the drawer collapsed the canvas gives way to the course and its backdrop.
        editor.Panels().drawerExpanded = false;
        loop.RunFrame();
        loop.CaptureFrame(image);
        Save(image, prefix + "course.png");
        EXPECT_FALSE(Near(At(image, loop.ScreenOf({-1.0f, 3.7f})), curtain, 2)) << "the backdrop shows";
    }
}

} // namespace
} // namespace game
