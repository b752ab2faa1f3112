// Two editor scenes alive in one process, each on the progress and the level choice its own runtime
// hands it: what one does never shows in the other.
#include "game/build/editor/editor_scene_loop.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(EditorRunsApart, TwoScenesKeepTheirOwnProgressAndLevel) {
    host::PreferenceStore firstStore = host::PreferenceStore::OpenInMemory();
    host::PreferenceStore secondStore = host::PreferenceStore::OpenInMemory();
    test::EditorSceneLoop first(1, &firstStore);
    test::EditorSceneLoop second(3, &secondStore);
    S1BuildEditorController& a = first.Start();
    S1BuildEditorController& b = second.Start();
    EXPECT_EQ(a.Level().id, 1);
    EXPECT_EQ(b.Level().id, 3);

    a.LoadExampleCar();
    first.RunFrame();
    second.RunFrame();
    EXPECT_EQ(S2Progress(&firstStore).LoadBlueprint(1), a.CurrentBlueprint());
    EXPECT_FALSE(S2Progress(&secondStore).HasStoredBlueprint(1)) << "the other store got the design";
    EXPECT_TRUE(b.CurrentBlueprint().beams.empty());
    EXPECT_GT(S2Progress(&firstStore).EngineeringPoints(), 0) << "the example car meets milestones";
    EXPECT_EQ(S2Progress(&secondStore).EngineeringPoints(), 0);

    // A level chosen in one run is that run's alone.
    b.LoadExampleCar();
    b.Launch();
    ASSERT_TRUE(b.IsSimulating());
    b.FinishSimulation(true, "已到达终点");
    EXPECT_TRUE(S2Progress(&secondStore).IsUnlocked(4));
    EXPECT_FALSE(S2Progress(&firstStore).IsUnlocked(2));
    EXPECT_EQ(a.Level().id, 1);
}

} // namespace
} // namespace game
