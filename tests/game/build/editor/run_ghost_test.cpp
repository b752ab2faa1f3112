// Ghosts in the editor's test run: a finish stores the run's ghost, the next run drives beside it
// exactly as it drove without it, the ghost car shows the recorded poses, and the switch hides it.
#include "editor_scene_loop.hpp"
#include "game/flow/s2_level_catalog.hpp"
#include "game/ghost/ghost_codec.hpp"
#include "game/vehicle/vehicle_runtime.hpp"
#include "host/scene/game_object.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

struct Trace {
    std::vector<Vec2> positions;
    std::vector<float> angles;
    std::vector<float> times;
    std::vector<GhostPose> wheels;
    bool success = false;
    float elapsed = 0.0f;
};

/// Runs the launched car to its end, one entry per frame.
Trace RunToEnd(test::EditorSceneLoop& loop) {
    S1BuildEditorController& editor = loop.Controller();
    Trace trace;
    for (int i = 0; i < 60 * 60 && !editor.RunStatus().finished; ++i) {
        loop.RunFrame();
        trace.positions.push_back(editor.Runtime()->MainBody()->Position());
        trace.angles.push_back(editor.Runtime()->MainBody()->Rotation());
        for (const WheelRuntime& wheel : editor.Runtime()->Wheels())
            trace.wheels.push_back({wheel.body->Position(), wheel.body->Rotation()});
        trace.times.push_back(editor.RunStatus().elapsed);
    }
    trace.success = editor.RunStatus().success;
    trace.elapsed = editor.RunStatus().elapsed;
    return trace;
}

host::GameObject* GhostCar(test::EditorSceneLoop& loop) {
    return loop.GetScene().Find("Ghost Car");
}

TEST(RunGhost, AFinishStoresItsGhostAndTheNextRunDrivesBesideItUnchanged) {
    test::EditorSceneLoop loop(1);
    S1BuildEditorController& editor = loop.Start();
    editor.LoadExampleCar();
    editor.Launch();
    EXPECT_EQ(GhostCar(loop), nullptr) << "no best run yet";
    const Trace first = RunToEnd(loop);
    ASSERT_TRUE(first.success);

    const std::optional<GhostRun> ghost = loop.Progress().LoadGhost(1);
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->finishTime, GhostCodec::Seconds(first.elapsed));
    EXPECT_EQ(ghost->checkpointTimes.size(), S2LevelCatalog::Get(1).checkpointXs.size());
    EXPECT_EQ(ghost->wheelSizes.size(), 2u);
    EXPECT_GT(ghost->frames.size(), static_cast<std::size_t>(first.elapsed / 0.05f) - 2);
    EXPECT_LE(GhostCodec::Write(*ghost).size(), 40u * 1024u);

    editor.RestartSimulation();
    ASSERT_NE(GhostCar(loop), nullptr);
    S1BuildEditorController& again = loop.Controller();
    Trace second;
    std::size_t compared = 0;
    for (int i = 0; i < 60 * 60 && !again.RunStatus().finished; ++i) {
        loop.RunFrame();
        second.positions.push_back(again.Runtime()->MainBody()->Position());
        second.times.push_back(again.RunStatus().elapsed);
        second.angles.push_back(again.Runtime()->MainBody()->Rotation());
        for (const WheelRuntime& wheel : again.Runtime()->Wheels())
            second.wheels.push_back({wheel.body->Position(), wheel.body->Rotation()});
        // At the recorded samples the ghost car stands where the first run's car stood.
        const float t = again.RunStatus().elapsed;
        for (const GhostFrame& sample : ghost->frames) {
            if (sample.time == GhostCodec::Seconds(t) && i < static_cast<int>(first.positions.size())) {
                const host::GameObject* frame = loop.GetScene().Find("Ghost Frame");
                ASSERT_NE(frame, nullptr);
                EXPECT_NEAR(frame->Position().x, first.positions[static_cast<std::size_t>(i)].x, 0.0006f)
                    << t;
                EXPECT_NEAR(frame->Position().y, first.positions[static_cast<std::size_t>(i)].y, 0.0006f)
                    << t;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 20u);
    // The ghost never touches the run: the same car drives frame for frame as it did alone.
    EXPECT_EQ(second.positions, first.positions);
    EXPECT_EQ(second.angles, first.angles);
    EXPECT_EQ(second.wheels, first.wheels);
    EXPECT_EQ(second.times, first.times);
    EXPECT_EQ(again.RunStatus().elapsed, first.elapsed);
    // Level with its own best at every checkpoint.
    EXPECT_EQ(again.Session().Message(), "已到达终点");

    editor.EditAgain();
    EXPECT_EQ(GhostCar(loop), nullptr);
}

TEST(RunGhost, TheSwitchKeepsTheGhostCarAway) {
    test::EditorSceneLoop loop(1);
    S1BuildEditorController& editor = loop.Start();
    editor.LoadExampleCar();
    editor.Launch();
    RunToEnd(loop);
    ASSERT_TRUE(loop.Progress().LoadGhost(1));
    loop.Progress().SetGhostsEnabled(false);
    editor.RestartSimulation();
    EXPECT_EQ(GhostCar(loop), nullptr);
    loop.Progress().SetGhostsEnabled(true);
    editor.RestartSimulation();
    EXPECT_NE(GhostCar(loop), nullptr);
}

} // namespace
} // namespace game
