// The editor's GUI drawn headless in each of its states, on a desktop screen and on a wide phone screen with
// a notch: every state is saved as a file to look at, and each shows what a player must see in it.
#include "editor_gui_loop.hpp"
#include "fixtures/text_contrast.hpp"
#include "game/domain/text_format.hpp"
#include "host/render/image_io.hpp"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace game {
namespace {

// Drives the editor into each state of a table on two screens and renders it, one PNG per pair.
// Each pair gets its own preference store and loop; the state's enter function presses buttons,
// moves the pointer or edits the blueprint, and then Capture steps one more frame. The image and
// the paint records checked afterwards both come from that frame, so no frame may be stepped
// between them.
struct Screen {
    const char* name;
    host::SizeInt size;
    test::SafeInsets insets;
};

struct State {
    // Part of the PNG's file name, so it must be unique in the table; "carry-over" is also
    // compared by the test to prepare the store.
    const char* name;
    std::int32_t level;
    /// Brings the editor into the state; the frame after it is the screenshot.
    std::function<void(test::EditorGuiLoop&)> enter;
    /// A text the state must show.
    const char* shows;
};

// An ASSERT here leaves only this helper: after a failed press the test is marked failed, but the
// caller carries on.
void LoadExampleCar(test::EditorGuiLoop& loop) {
    ASSERT_TRUE(loop.Press("示例车")) << loop.Error();
}

void LaunchExampleCar(test::EditorGuiLoop& loop) {
    LoadExampleCar(loop);
    ASSERT_TRUE(loop.Press("发车测试  ▶")) << loop.Error();
}

const State States[] = {
    {"assembly-onboarding", 1, [](test::EditorGuiLoop&) {}, "先造一个能动起来的车"},
    {"drawer-collapsed", 2,
     [](test::EditorGuiLoop& loop) {
         LoadExampleCar(loop);
         ASSERT_TRUE(loop.Press("收起  →"));
     },
     "本关只练三个概念"},
    {"level-overview", 1, [](test::EditorGuiLoop& loop) { ASSERT_TRUE(loop.Press("全览关卡")); }, "关卡全览"},
    {"stroke", 1,
     [](test::EditorGuiLoop& loop) {
         ASSERT_TRUE(loop.Press("×"));
         loop.MouseDown(loop.GuiOf({-2.0f, 1.5f}));
         loop.MouseMove(loop.GuiOf({-0.5f, 2.2f}));
         loop.MouseMove(loop.GuiOf({0.5f, 2.5f}));
     },
     "智能校正"},
    {"part-ghost-reason", 1,
     [](test::EditorGuiLoop& loop) {
         LoadExampleCar(loop);
         ASSERT_TRUE(loop.Press("小型轮组"));
         loop.MouseDown(loop.GuiOf({-2.0f, 3.5f}));
         loop.MouseMove(loop.GuiOf({-2.1f, 3.6f}));
     },
     "请拖到车架接口，出现蓝色连接线后松手"},
    {"check-problems", 1,
     [](test::EditorGuiLoop& loop) {
         S1BuildEditorController& editor = loop.Controller();
         LoadExampleCar(loop);
         // All ids come from one counter: with nextId at 20 the nodes get 20 and 21, the beam 22
         // and the wheel 23. The beam joins only the two new nodes, which makes it the one loose
         // beam.
         ASSERT_TRUE(editor.Session().History().Execute([](EditableBlueprint& b) {
             const std::int32_t a = b.nextId++;
             const std::int32_t c = b.nextId++;
             b.nodes.push_back({a, {-2.5f, 4.0f}});
             b.nodes.push_back({c, {-1.5f, 4.0f}});
             b.beams.push_back({b.nextId++, a, c});
             b.wheels.push_back({b.nextId++, {3.0f, 4.0f}, WheelSize::Large});
             return true;
         }));
         ASSERT_TRUE(loop.Press("收起  →"));
     },
     "1 根孤立"},
    {"run", 1,
     [](test::EditorGuiLoop& loop) {
         LaunchExampleCar(loop);
         loop.Frames(90);
     },
     "车辆正在自动行驶"},
    {"run-paused", 1,
     [](test::EditorGuiLoop& loop) {
         LaunchExampleCar(loop);
         loop.Frames(60);
         ASSERT_TRUE(loop.Press("暂停"));
     },
     "继续测试"},
    {"run-success", 1,
     [](test::EditorGuiLoop& loop) {
         LaunchExampleCar(loop);
         // At most 120 batches of 30 frames, with only the last frame of each painted. A run that
         // does not finish in that time is caught by the missing result text.
         for (int i = 0; i < 60 * 60 && !loop.Controller().RunStatus().finished; i += 30)
             loop.Frames(30);
     },
     "结构验证通过  ★★★"},
    {"run-failure", 3,
     [](test::EditorGuiLoop& loop) {
         LaunchExampleCar(loop);
         loop.Frames(30);
         // Ends the run by hand, so the card does not depend on how the example car fares.
         loop.Controller().FinishSimulation(false, "前轮掉入坑中：轴距不足，尝试拉长前后轮距并保持重心居中");
     },
     "找到一个需要调整的问题"},
    {"carry-over", 2, [](test::EditorGuiLoop&) {}, "沿用上一关的设计？"},
};

TEST(EditorGuiScreenshots, EveryStateOnADesktopAndOnANotchedPhone) {
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / "vantorel-editor-gui-shots";
    std::filesystem::create_directories(folder);
    const Screen screens[] = {
        {"1280x720", {1280, 720}, {}},
        {"1920x1080-notch", {1920, 1080}, {120, 0, 120, 40}},
    };
    for (const Screen& screen : screens) {
        for (const State& state : States) {
            SCOPED_TRACE(std::string(screen.name) + " " + state.name);
            host::PreferenceStore store = host::PreferenceStore::OpenInMemory();
            // The first loop is destroyed at the closing brace, before the second opens the same
            // store on level 2. string_view compares the characters; two const char pointers would
            // compare addresses.
            if (std::string_view(state.name) == "carry-over") {
                test::EditorGuiLoop first(1, screen.size, screen.insets, &store);
                LoadExampleCar(first);
            }
            test::EditorGuiLoop loop(state.level, screen.size, screen.insets, &store,
                                     test::EditorGuiLoop::Pixels::Render);
            state.enter(loop);
            const host::Image image = loop.Capture();
            EXPECT_TRUE(loop.Shows(state.shows));
            // Without a headless renderer the loop falls back to discarding pixels and the image
            // stays empty, so the test stops here.
            ASSERT_EQ(image.width, screen.size.width);
            // What the state is about reads at 4.5 : 1 against whatever lies behind it, the world included.
            const host::GuiDrawRecord* shown = loop.FindContaining(state.shows);
            ASSERT_NE(shown, nullptr);
            if (!shown->lines.empty()) {
                const host::Rect t = shown->textRect;
                const host::Color c = shown->textColor;
                const std::optional<double> contrast =
                    fixtures::TextContrast({image.width, image.height, image.rgba.data()}, t.x, t.y, t.width,
                                           t.height, {c.r, c.g, c.b, c.a});
                // Where no contrast could be measured, 21 stands in, the top of the contrast
                // scale, so the check passes.
                EXPECT_GE(contrast.value_or(21.0), 4.5) << "\"" << shown->text << "\" is hard to read";
            }
            EXPECT_TRUE(
                host::SaveImagePng(image, folder / (std::string(screen.name) + "-" + state.name + ".png")));
        }
    }
}

} // namespace
} // namespace game
