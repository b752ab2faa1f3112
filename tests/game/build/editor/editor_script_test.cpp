// Scripted play in the editor: each tool run through the game's own script runner (GUI pixels, origin
// top left), with the tool chosen between scripts as the drawer would choose it.
#include "game/build/editor/editor_scene_loop.hpp"
#include "host/runtime/play_script_runner.hpp"

#include <gtest/gtest.h>
#include <sstream>

namespace game {
namespace {

class EditorScriptTest : public ::testing::Test {
protected:
    void SetUp() override { editor = &loop.Start(); }

    /// Plays `text` and expects it to run to its end.
    void Play(const std::string& text) {
        const host::PlayScriptParse parsed = host::ParsePlayScript(text);
        ASSERT_TRUE(parsed.script) << parsed.error;
        host::PlayScriptRunner runner(loop.Stepper());
        std::ostringstream err;
        ASSERT_EQ(runner.Run(*parsed.script, err), host::PlayScriptRunner::Finished) << err.str();
    }
    /// The GUI pixel (origin top left) over a world point.
    std::string Gui(Vec2 world) {
        const Vec2 screen = loop.ScreenOf(world);
        return std::to_string(screen.x) + " " + std::to_string(720.0f - screen.y);
    }
    const EditableBlueprint& Design() const { return editor->CurrentBlueprint(); }

    test::EditorSceneLoop loop;
    S1BuildEditorController* editor = nullptr;
};

TEST_F(EditorScriptTest, DrawPlaceMoveDeleteAndUndo) {
    Play("drag " + Gui({-2.0f, 1.0f}) + " " + Gui({2.0f, 1.0f}) + " 10\n");
    ASSERT_EQ(Design().beams.size(), 1u);
    EXPECT_EQ(editor->Session().Message(), "车架已添加");

    // A mouse drag puts the part right at the pointer: drag onto the frame point itself.
    editor->Panels().tool = BuildTool::SmallWheel;
    const Vec2 onFrame = loop.ScreenOf({-1.5f, 1.0f});
    Play("drag 200 300 " + std::to_string(onFrame.x) + " " + std::to_string(720.0f - onFrame.y) + " 8\n");
    ASSERT_EQ(Design().wheels.size(), 1u);
    EXPECT_NEAR(Design().wheels[0].position.x, -1.5f, 0.02f);
    EXPECT_EQ(editor->Session().Message(), "轮胎已安装");

    editor->Panels().tool = BuildTool::Move;
    Play("drag " + Gui({2.0f, 1.0f}) + " " + Gui({2.0f, 2.0f}) + " 6\n");
    EXPECT_EQ(Design().nodes[1].position, (Vec2{2.0f, 2.0f}));
    EXPECT_EQ(editor->Session().Message(), "位置已调整");

    editor->Panels().tool = BuildTool::Delete;
    Play("tap " + Gui({-1.5f, 1.1f}) + "\n");
    EXPECT_TRUE(Design().wheels.empty());
    EXPECT_EQ(editor->Session().Message(), "已删除");

    // Touch works the same; a pinch between strokes zooms and draws nothing.
    editor->Panels().tool = BuildTool::Frame;
    Play("pinch 400 300 100 160 5\n");
    EXPECT_NEAR(loop.Camera().OrthographicSize(), 5.5f - 60.0f * 0.008f, 1e-3f);
    EXPECT_EQ(Design().beams.size(), 1u);
    Play("touch-drag " + Gui({-2.0f, 3.0f}) + " " + Gui({0.0f, 3.0f}) + " 6\n");
    EXPECT_EQ(Design().beams.size(), 2u);

    BlueprintHistory& history = editor->Session().History();
    EXPECT_EQ(history.UndoDepth(), 5u);
    history.Undo();
    history.Undo();
    EXPECT_EQ(Design().wheels.size(), 1u) << "the deleted wheel is back";
    EXPECT_EQ(loop.Progress().LoadBlueprint(1), Design()) << "undo is stored too";
}

} // namespace
} // namespace game
