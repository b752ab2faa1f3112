// The example car as one undoable edit, and the carry-over card's two choices.
#include "editor_scene_loop.hpp"
#include "fixtures/blueprint_fixtures.hpp"
#include "game/build/editor/example_car.hpp"
#include "game/build/editor/inheritance_choice.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

// Loading goes through the history like a normal edit: it is stored at once, can be undone to the
// former design, and leaves everything alone when the car does not fit the rules.
TEST(ExampleCarLoad, ReplacesTheDesignAsOneUndoStepOrRefusesWhole) {
    auto store = host::PreferenceStore::OpenInMemory();
    // The design has to be in the store before the loop starts, since the editor takes its opening
    // design from there.
    S2Progress(&store).SaveBlueprint(1, fixtures::StandardDesign());
    test::EditorSceneLoop loop(1, &store);
    S1BuildEditorController& editor = loop.Start();
    const EditableBlueprint before = editor.CurrentBlueprint();

    editor.LoadExampleCar();
    EXPECT_EQ(editor.Session().Message(), ExampleCar::LoadedText);
    EXPECT_EQ(editor.CurrentBlueprint().wheels.size(), 2u);
    EXPECT_EQ(editor.CurrentBlueprint().wheels[0].size, WheelSize::Small);
    EXPECT_EQ(editor.Session().History().UndoDepth(), 1u);
    EXPECT_EQ(loop.Progress().LoadBlueprint(1), editor.CurrentBlueprint()) << "stored at once";
    editor.Session().History().Undo();
    EXPECT_EQ(editor.CurrentBlueprint(), before);

    // The undo above emptied the undo stack, so two loads give a depth of 2. The second changes
    // nothing visible but still counts as an edit.
    editor.LoadExampleCar();
    editor.LoadExampleCar();
    EXPECT_EQ(editor.Session().History().UndoDepth(), 2u) << "loading over itself is accepted again";

    // The example car needs an engine, so a limit of zero makes the load fail. Design and undo
    // depth must then stay as they were, with no half-built car left behind.
    editor.Session().Rules().maxEngines = 0;
    const EditableBlueprint loaded = editor.CurrentBlueprint();
    editor.LoadExampleCar();
    EXPECT_EQ(editor.Session().Message(), "示例车载入失败");
    EXPECT_EQ(editor.CurrentBlueprint(), loaded);
    EXPECT_EQ(editor.Session().History().UndoDepth(), 2u);
}

class CarryOver : public ::testing::Test {
protected:
    // Levels 1 and 2 have stored designs and level 3 has none, so opening level 3 offers the
    // design of level 2 and shows the card.
    void SetUp() override {
        S2Progress(&store).SaveBlueprint(1, fixtures::StandardDesign());
        S2Progress(&store).SaveBlueprint(2, fixtures::StandardDesign());
    }
    // A new store for each test, kept in memory, so what one test saves cannot reach another.
    host::PreferenceStore store = host::PreferenceStore::OpenInMemory();
};

// Keeping accepts the design already on screen, so it is no edit: it closes the card and writes
// the design to level 3, while both history stacks stay empty.
TEST_F(CarryOver, KeepingAddsNoUndoStepAndStoresTheDesign) {
    test::EditorSceneLoop loop(3, &store);
    S1BuildEditorController& editor = loop.Start();
    ASSERT_TRUE(editor.Session().AwaitingInheritanceChoice());
    EXPECT_FALSE(loop.Progress().LoadBlueprint(3).has_value()) << "nothing stored while the card is open";
    editor.KeepInheritedBlueprint();
    EXPECT_FALSE(editor.Session().AwaitingInheritanceChoice());
    EXPECT_EQ(editor.Session().Message(), "已带入第二关蓝图：现在调整轴距、坑口离地高度和重心");
    const EditableBlueprint carried = editor.CurrentBlueprint();
    BlueprintHistory& history = editor.Session().History();
    EXPECT_EQ(history.UndoDepth(), 0u);
    EXPECT_EQ(history.RedoDepth(), 0u);
    EXPECT_EQ(loop.Progress().LoadBlueprint(3), carried);

    // The first edit after keeping is the first undo step, and undoing it lands on the carried design.
    editor.LoadExampleCar();
    EXPECT_EQ(history.UndoDepth(), 1u);
    // Undo on the history is enough to update the store as well; nothing here asks for a save.
    history.Undo();
    EXPECT_EQ(editor.CurrentBlueprint(), carried);
    EXPECT_FALSE(history.CanUndo()) << "nothing before the carried design";
    EXPECT_EQ(loop.Progress().LoadBlueprint(3), carried) << "the store follows the undo";
    EXPECT_FALSE(editor.Session().AwaitingInheritanceChoice());
}

TEST_F(CarryOver, ClearingIsOneUndoStepBackToTheCarriedDesign) {
    test::EditorSceneLoop loop(3, &store);
    S1BuildEditorController& editor = loop.Start();
    // The carried design is already the current one while the card is open, so it can be read
    // before a choice is made.
    const EditableBlueprint carried = editor.CurrentBlueprint();
    editor.ClearInheritedBlueprint();
    EXPECT_FALSE(editor.Session().AwaitingInheritanceChoice());
    EXPECT_EQ(editor.Session().Message(), InheritanceChoice::ClearedText);
    EXPECT_TRUE(editor.CurrentBlueprint().beams.empty());
    const std::optional<EditableBlueprint> stored = loop.Progress().LoadBlueprint(3);
    // Clearing stores an empty design for the level instead of removing the entry, so there must
    // be a value to look into.
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->beams.empty());
    BlueprintHistory& history = editor.Session().History();
    EXPECT_EQ(history.UndoDepth(), 1u) << "exactly one step";
    EXPECT_EQ(history.RedoDepth(), 0u);
    history.Undo();
    EXPECT_EQ(editor.CurrentBlueprint(), carried);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(loop.Progress().LoadBlueprint(3), carried) << "undo stores the carried design as the level's";
    EXPECT_FALSE(editor.Session().AwaitingInheritanceChoice()) << "undo does not bring the card back";
    // Redo clears again and the store follows it, but neither direction reopens the card: the
    // choice, once made, is not part of the history.
    history.Redo();
    EXPECT_TRUE(editor.CurrentBlueprint().beams.empty());
    EXPECT_TRUE(loop.Progress().LoadBlueprint(3)->beams.empty());
}

// Clearing an empty design changes nothing and so adds no undo step. The card must close all the
// same, otherwise the choice would stay open for good.
TEST_F(CarryOver, ClearingAnEmptyCarriedDesignStillClosesTheCard) {
    // An empty design still counts as stored, so level 4 has something to inherit and shows the
    // card.
    S2Progress(&store).SaveBlueprint(3, EditableBlueprint{});
    test::EditorSceneLoop loop(4, &store);
    S1BuildEditorController& editor = loop.Start();
    ASSERT_TRUE(editor.Session().AwaitingInheritanceChoice());
    editor.ClearInheritedBlueprint();
    EXPECT_FALSE(editor.Session().AwaitingInheritanceChoice());
    EXPECT_EQ(editor.Session().Message(), InheritanceChoice::ClearedText);
    EXPECT_EQ(editor.Session().History().UndoDepth(), 0u);
}

// The card is still unanswered when the player leaves. Leaving then works like keeping: the
// carried design becomes the level's own, where an absent entry would fail the comparison.
TEST_F(CarryOver, LeavingForTheLevelListStoresTheCarriedDesign) {
    test::EditorSceneLoop loop(3, &store);
    S1BuildEditorController& editor = loop.Start();
    editor.ReturnToLevels();
    EXPECT_EQ(loop.Progress().LoadBlueprint(3), editor.CurrentBlueprint());
}

// The number passed is the level being entered, while the text names the one before it, so level 4
// speaks of the third.
TEST(CarryOverTexts, BodyByLevel) {
    EXPECT_EQ(InheritanceChoice::BodyText(2),
              "上一关专门练习轮距、离地高度和重心。你可以先带着上一关的车测试，再针对障碍调整。");
    // The cut counts bytes, not characters: nine Chinese characters of three bytes each in UTF-8
    // make 27. A prefix of another length must stay a multiple of three here, or it would split a
    // character.
    EXPECT_EQ(InheritanceChoice::BodyText(3).substr(0, 27), "带入第二关的坡道车");
    EXPECT_EQ(InheritanceChoice::KeptText(4), "已带入第三关蓝图：现在决定单/双发动机，并调整低底盘和轮距");
    EXPECT_EQ(InheritanceChoice::KeptText(2), "已带入上一关蓝图：现在调整轮距、离地高度和重心");
}

} // namespace
} // namespace game
