// The carry-over card from a real scene start: a level opened with only the previous level's design shows
// the card over everything, takes no press but its own two buttons, and keeps or clears the carried
// design as the player chooses.
#include "editor_gui_loop.hpp"
#include "game/build/editor/example_car.hpp"
#include "game/build/editor/inheritance_choice.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

/// A store holding the example car as level `levelId`'s design, built through the editor as a player would.
EditableBlueprint StoreExampleCar(host::PreferenceStore& store, std::int32_t levelId) {
    test::EditorGuiLoop loop(levelId, {1280, 720}, {}, &store);
    EXPECT_TRUE(loop.Press("示例车"));
    return loop.Controller().CurrentBlueprint();
}

host::Vec2 CentreOf(const host::GuiDrawRecord& record) {
    return {record.rect.x + record.rect.width / 2.0f, record.rect.y + record.rect.height / 2.0f};
}

TEST(InheritancePrompt, CoversTheEditorAndKeepingStoresTheCarriedDesign) {
    host::PreferenceStore store = host::PreferenceStore::OpenInMemory();
    const EditableBlueprint previous = StoreExampleCar(store, 1);
    test::EditorGuiLoop loop(2, {1280, 720}, {}, &store);
    S1BuildEditorController& editor = loop.Controller();

    ASSERT_TRUE(editor.Session().AwaitingInheritanceChoice());
    EXPECT_TRUE(loop.Shows("沿用上一关的设计？"));
    EXPECT_TRUE(loop.Shows(InheritanceChoice::BodyText(2)));
    EXPECT_EQ(editor.CurrentBlueprint(), previous);
    EXPECT_FALSE(loop.Progress().LoadBlueprint(2).has_value()) << "nothing stored before the choice";

    // Buttons beneath the card are drawn but take no press, and the canvas takes no stroke. ("← 选关" is
    // drawn again over the card and leaves; the binary's flow tests play it.)
    const std::string message = editor.Session().Message();
    const std::size_t undoDepth = editor.Session().History().UndoDepth();
    for (const char* beneath : {"清空", "关闭车辆改造舱  →", "全览关卡"}) {
        const host::GuiDrawRecord* button = loop.Find(beneath);
        ASSERT_NE(button, nullptr) << beneath;
        const host::Vec2 at = CentreOf(*button);
        loop.MouseDown(at);
        loop.MouseUp(at);
        EXPECT_EQ(editor.Session().Message(), message) << beneath;
    }
    loop.MouseDown(loop.GuiOf({-2.0f, 3.5f}));
    loop.MouseMove(loop.GuiOf({-1.0f, 3.5f}));
    loop.MouseUp(loop.GuiOf({-1.0f, 3.5f}));
    EXPECT_EQ(loop.SceneName(), S1BuildEditorController::SceneName);
    EXPECT_TRUE(editor.Panels().drawerExpanded);
    EXPECT_FALSE(editor.Camera().InOverview());
    EXPECT_EQ(editor.Session().History().UndoDepth(), undoDepth);
    EXPECT_EQ(editor.CurrentBlueprint(), previous);

    ASSERT_TRUE(loop.Press("沿用上一关设计")) << loop.Error();
    EXPECT_FALSE(editor.Session().AwaitingInheritanceChoice());
    EXPECT_EQ(editor.Session().Message(), "已带入上一关蓝图：现在调整轮距、离地高度和重心");
    EXPECT_EQ(editor.Session().History().UndoDepth(), undoDepth) << "keeping adds no undo step";
    EXPECT_EQ(*loop.Progress().LoadBlueprint(2), previous);
    EXPECT_FALSE(loop.Shows("沿用上一关的设计？"));
    // The editor beneath works again.
    ASSERT_TRUE(loop.Press("全览关卡"));
    EXPECT_TRUE(editor.Camera().InOverview());
}

TEST(InheritancePrompt, ClearingStartsEmptyAsOneStepThatUndoBringsBack) {
    host::PreferenceStore store = host::PreferenceStore::OpenInMemory();
    const EditableBlueprint previous = StoreExampleCar(store, 1);
    test::EditorGuiLoop loop(2, {1280, 720}, {}, &store);
    S1BuildEditorController& editor = loop.Controller();

    ASSERT_TRUE(loop.Press("清空重新设计")) << loop.Error();
    EXPECT_FALSE(editor.Session().AwaitingInheritanceChoice());
    EXPECT_EQ(editor.Session().Message(), "从空白蓝图开始：先画车架，再安装两个轮胎和至少一个发动机");
    EXPECT_TRUE(editor.CurrentBlueprint().beams.empty());
    EXPECT_TRUE(loop.Progress().LoadBlueprint(2)->beams.empty()) << "the empty design is level 2's now";
    EXPECT_TRUE(loop.Shows("先造一个能动起来的车"));

    ASSERT_TRUE(loop.Press("撤销"));
    EXPECT_EQ(editor.CurrentBlueprint(), previous);
}

TEST(InheritancePrompt, LaterLevelsSayWhatTheCarriedCarIsFor) {
    for (const std::int32_t level : {3, 4}) {
        host::PreferenceStore store = host::PreferenceStore::OpenInMemory();
        StoreExampleCar(store, level - 1);
        test::EditorGuiLoop loop(level, {1280, 720}, {}, &store);
        EXPECT_TRUE(loop.Shows(InheritanceChoice::BodyText(level))) << level;
        ASSERT_TRUE(loop.Press("沿用上一关设计"));
        EXPECT_EQ(loop.Controller().Session().Message(), InheritanceChoice::KeptText(level));
    }
}

} // namespace
} // namespace game
