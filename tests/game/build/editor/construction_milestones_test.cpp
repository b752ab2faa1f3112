// Milestones through the editor: paid once per level for good, with the toast of the last one; forgotten
// and met again without a second payment; seeded without pay when a level is reopened.
#include "editor_scene_loop.hpp"
#include "game/build/editor/example_car.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(ConstructionMilestones, PayOncePerLevelAcrossSceneStarts) {
    auto store = host::PreferenceStore::OpenInMemory();
    {
        test::EditorSceneLoop loop(1, &store);
        S1BuildEditorController& editor = loop.Start();
        EXPECT_EQ(editor.BuildMilestoneSummary(), "工程进度  结构○ 轮组○ 动力○ 检查○ 平衡○  ·  总工程分 0");
        editor.LoadExampleCar();
        // One edit that completes the car pays all six; the toast names the last.
        EXPECT_EQ(editor.Milestones().RewardPoints(), 10 + 10 + 10 + 15 + 10 + 10);
        EXPECT_EQ(loop.Progress().EngineeringPoints(), 65);
        EXPECT_EQ(editor.Rewards().toastText, "成本效率达成  +10 工程分");
        EXPECT_FLOAT_EQ(editor.Rewards().toastTime, 2.4f);
        EXPECT_EQ(editor.BuildMilestoneSummary(), "工程进度  结构✓ 轮组✓ 动力✓ 检查✓ 平衡✓  ·  总工程分 65");

        // A wheel taken off forgets "wheels"; put back, it is reached again and pays nothing.
        editor.Session().History().Undo();
        EXPECT_EQ(editor.MilestoneMark("wheels"), "○");
        editor.Session().History().Redo();
        EXPECT_EQ(editor.MilestoneMark("wheels"), "✓");
        editor.Execute(
            [](EditableBlueprint& d) {
                return BlueprintOperations::DeleteNearest(d, ExampleCar::FrontWheel, 0.3f);
            },
            "", "");
        EXPECT_FALSE(editor.Milestones().Reached().contains("wheels"));
        editor.Session().History().Undo();
        EXPECT_TRUE(editor.Milestones().Reached().contains("wheels"));
        EXPECT_EQ(loop.Progress().EngineeringPoints(), 65);
        EXPECT_EQ(editor.Milestones().RewardPoints(), 65);
    }
    {
        // Reopening the level with its finished design: all seeded, nothing paid, no toast.
        test::EditorSceneLoop loop(1, &store);
        S1BuildEditorController& editor = loop.Start();
        EXPECT_EQ(editor.Milestones().Reached().size(), 6u);
        EXPECT_EQ(editor.Milestones().RewardPoints(), 0);
        EXPECT_EQ(editor.Rewards().toastText, "");
        editor.LoadExampleCar();
        EXPECT_EQ(loop.Progress().EngineeringPoints(), 65);
    }
    {
        // Another level pays the same milestones again.
        test::EditorSceneLoop loop(3, &store);
        S1BuildEditorController& editor = loop.Start();
        editor.LoadExampleCar();
        EXPECT_EQ(loop.Progress().EngineeringPoints(), 130);
    }
}

} // namespace
} // namespace game
