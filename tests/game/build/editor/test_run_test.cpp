// The editor's test run through the controller: launch and its refusal, a whole run to the finish with
// stars, best time and banked points, failures that still bank, pause, restart and back to editing, and
// the design being edited never changing.
#include "editor_scene_loop.hpp"
#include "fixtures/reference_designs.hpp"
#include "game/build/editor/example_car.hpp"
#include "game/build/editor/test_run_judge.hpp"
#include "game/domain/blueprint_metrics_calculator.hpp"
#include "game/flow/s2_level_catalog.hpp"
#include "game/vehicle/vehicle_runtime.hpp"
#include "host/prefs/prefs_test_folder.hpp"
#include "host/prefs/wal_commits.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace game {
namespace {

/// Frames until the run has a result, at most `limit`.
void RunToEnd(test::EditorSceneLoop& loop, int limit = 60 * 60) {
    // The result is tested before each frame, so no frame runs after the finish. Reaching the
    // limit returns silently, which is why callers check the outcome themselves; 60 * 60 frames is
    // one minute of run time.
    for (int i = 0; i < limit && !loop.Controller().RunStatus().finished; ++i)
        loop.RunFrame();
}

// Replaces whatever design Start opened with the example car, so the tests that use this helper
// begin from a design that passes the launch check.
S1BuildEditorController& StartWithExampleCar(test::EditorSceneLoop& loop) {
    S1BuildEditorController& editor = loop.Start();
    editor.LoadExampleCar();
    return editor;
}

// The design that Start opens is left as it is, without the example car. Problems are joined with
// "；", so exactly one separator in the message means two problems were named.
TEST(TestRun, RefusedLaunchNamesTheFirstTwoProblemsAndStartsNothing) {
    test::EditorSceneLoop loop(1);
    S1BuildEditorController& editor = loop.Start();
    editor.Launch();
    const std::string& message = editor.Session().Message();
    EXPECT_FALSE(editor.IsSimulating());
    EXPECT_FALSE(editor.LaunchBlueprint().has_value());
    // This has to stop the test: with no separator, npos + 1 wraps to 0, the search below starts
    // over, finds nothing and would pass for the wrong reason.
    ASSERT_NE(message.find("；"), std::string::npos) << message;
    EXPECT_EQ(message.find("；", message.find("；") + 1), std::string::npos) << "at most two: " << message;
}

TEST(TestRun, ExampleCarFinishesLevelOneWithThreeStarsAndBanksSixtyPoints) {
    test::EditorSceneLoop loop(1);
    S1BuildEditorController& editor = StartWithExampleCar(loop);
    // Taken by value before the launch, so the comparison after the run is against the design as
    // it stood then.
    const EditableBlueprint edited = editor.CurrentBlueprint();
    const std::int32_t pointsBefore = loop.Progress().EngineeringPoints();

    editor.Launch();
    EXPECT_TRUE(editor.IsSimulating());
    EXPECT_EQ(editor.Session().Message(), "模拟中：观察结构、重心与通过能力");
    ASSERT_NE(editor.Runtime(), nullptr);
    // Launching swaps the scene: the editing view is hidden and the course ground is shown.
    EXPECT_FALSE(editor.View()->Object().ActiveSelf());
    EXPECT_TRUE(editor.Dressing().Ground()->ActiveSelf());
    // The launch copy starts centred on the start line, its wheels 0.04 m above the ground.
    const Vec2 rear = editor.Runtime()->Wheels()[0].body->Position();
    // Read before any frame runs, so gravity and drive have not moved the wheel yet. Its centre
    // height is the 0.04 gap plus the 0.45 wheel radius, 0.49 in all.
    EXPECT_NEAR(rear.x, -1.05f, 1e-4f);
    EXPECT_NEAR(rear.y, 0.04f + 0.45f, 1e-4f);

    RunToEnd(loop);
    const TestRunStatus run = editor.RunStatus();
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(run.success);
    EXPECT_EQ(run.result, "已到达终点");
    EXPECT_EQ(editor.Session().Message(), "已到达终点");
    EXPECT_EQ(run.checkpoints, 3);
    // Ten points for each of the 3 checkpoints and 30 for reaching the finish make 60, the same
    // amount that is banked below.
    EXPECT_EQ(run.runPoints, 3 * 10 + 30);
    EXPECT_EQ(run.stars, 3);
    EXPECT_LT(run.elapsed, S2LevelCatalog::Get(1).targetTime);
    EXPECT_EQ(loop.Progress().EngineeringPoints(), pointsBefore + 60);
    EXPECT_EQ(loop.Progress().Stars(1), 3);
    EXPECT_FLOAT_EQ(loop.Progress().BestTime(1), run.elapsed);
    EXPECT_TRUE(loop.Progress().IsUnlocked(2));
    EXPECT_EQ(editor.CurrentBlueprint(), edited) << "a run never changes the design being edited";

    // Frozen where it finished: no more movement, and pause cannot undo the finish.
    const Vec2 end = editor.Runtime()->MainBody()->Position();
    // Half a second of further frames; the position is then compared exactly, so even a slight
    // drift after the finish fails.
    loop.RunFrames(30);
    EXPECT_EQ(editor.Runtime()->MainBody()->Position(), end);
    editor.TogglePause();
    EXPECT_TRUE(editor.RunStatus().paused);
    // The 30 extra frames and the pause toggle both come after the finish, so a second banking
    // would show here as more than 60.
    EXPECT_EQ(loop.Progress().EngineeringPoints(), pointsBefore + 60) << "banked once";
}

TEST(TestRun, AFailureStillBanksItsCheckpoints) {
    // On level 3 the example car's short wheelbase drops a wheel into the pit after one checkpoint.
    test::EditorSceneLoop loop(3);
    S1BuildEditorController& editor = StartWithExampleCar(loop);
    const std::int32_t pointsBefore = loop.Progress().EngineeringPoints();
    editor.Launch();
    RunToEnd(loop);
    const TestRunStatus run = editor.RunStatus();
    ASSERT_TRUE(run.finished);
    EXPECT_FALSE(run.success);
    EXPECT_EQ(run.result, TestRunJudge::PitWheelText);
    EXPECT_EQ(run.checkpoints, 1);
    // One checkpoint gives 10 and the 30 for finishing is missing. A failure adds points, but
    // earns no stars and leaves the next level locked.
    EXPECT_EQ(loop.Progress().EngineeringPoints(), pointsBefore + 10);
    EXPECT_EQ(loop.Progress().Stars(3), 0);
    EXPECT_FALSE(loop.Progress().IsUnlocked(4));
}

// Checkpoint points are held in the run's status and reach the progress only with a result, so
// leaving a run early drops them.
TEST(TestRun, RestartAndEditAgainBankNothingOfAnUnfinishedRun) {
    test::EditorSceneLoop loop(1);
    S1BuildEditorController& editor = StartWithExampleCar(loop);
    const std::int32_t pointsBefore = loop.Progress().EngineeringPoints();
    editor.Launch();
    // Stops on the frame that reaches the first checkpoint. The bound of 600 frames is ten
    // seconds, and the assertion after the loop catches a car that never got there.
    for (int i = 0; i < 60 * 10 && editor.RunStatus().checkpoints < 1; ++i)
        loop.RunFrame();
    ASSERT_EQ(editor.RunStatus().runPoints, 10);
    EXPECT_EQ(editor.Rewards().toastText, "点火成功  +10 工程分");
    EXPECT_EQ(editor.RunStatus().result, "点火成功  ·  检查点 1/3");

    // Kept only to compare addresses after the restart; it must not be dereferenced from then on.
    const VehicleRuntime* first = editor.Runtime();
    editor.RestartSimulation();
    EXPECT_EQ(editor.Session().Message(), "已从发车前设计重新测试");
    EXPECT_TRUE(editor.IsSimulating());
    EXPECT_EQ(editor.RunStatus().runPoints, 0);
    EXPECT_EQ(editor.RunStatus().elapsed, 0.0f);
    EXPECT_NE(editor.Runtime(), first);
    // One frame is run before the position is read, so the tolerance of 0.05 leaves room for the
    // little the car moves in it.
    loop.RunFrame();
    EXPECT_NEAR(editor.Runtime()->MainBody()->Position().x, 0.0f, 0.05f) << "back on the start line";

    loop.RunFrames(60);
    editor.EditAgain();
    EXPECT_FALSE(editor.IsSimulating());
    EXPECT_EQ(editor.Runtime(), nullptr);
    EXPECT_TRUE(editor.View()->Object().ActiveSelf());
    EXPECT_EQ(editor.Session().Message(), "已恢复发车前蓝图，可继续调整");
    EXPECT_TRUE(editor.LaunchBlueprint().has_value()) << "the launch copy outlives the run";
    // The first run had earned 10 points before the restart and the second was abandoned, yet the
    // total is unchanged.
    EXPECT_EQ(loop.Progress().EngineeringPoints(), pointsBefore);
    std::size_t vehicles = 0;
    // A null Runtime() shows only that the controller holds no car. Counting in the scene shows
    // that none was left behind on the course.
    loop.GetScene().ForEach<VehicleRuntime>([&vehicles](VehicleRuntime&) { ++vehicles; });
    EXPECT_EQ(vehicles, 0u);
}

TEST(TestRun, LaunchingAgainKeepsOneCarOnTheCourse) {
    test::EditorSceneLoop loop(1);
    S1BuildEditorController& editor = StartWithExampleCar(loop);
    editor.Launch();
    loop.RunFrames(30);
    // Launched while the first run is still going, half a second in. If the clock were carried
    // over, the elapsed time would be about 0.52 after the next frame, well above the 0.1 allowed.
    editor.Launch();
    loop.RunFrame();
    std::size_t vehicles = 0;
    loop.GetScene().ForEach<VehicleRuntime>([&vehicles](VehicleRuntime&) { ++vehicles; });
    EXPECT_EQ(vehicles, 1u);
    EXPECT_LT(editor.RunStatus().elapsed, 0.1f);
}

TEST(TestRun, RestartWithoutALaunchCopyDoesNothing) {
    test::EditorSceneLoop loop(1);
    S1BuildEditorController& editor = StartWithExampleCar(loop);
    // A copy, not a reference: a reference could follow a changed message and the comparison would
    // then always hold.
    const std::string message = editor.Session().Message();
    editor.RestartSimulation();
    EXPECT_FALSE(editor.IsSimulating());
    EXPECT_EQ(editor.Session().Message(), message);
}

TEST(TestRun, PauseStopsTheClockTheCameraAndTheCar) {
    test::EditorSceneLoop loop(1);
    S1BuildEditorController& editor = StartWithExampleCar(loop);
    editor.Launch();
    loop.RunFrames(45);
    editor.TogglePause();
    EXPECT_EQ(editor.Session().Message(), "测试已暂停");
    const TestRunStatus paused = editor.RunStatus();
    const Vec2 where = editor.Runtime()->MainBody()->Position();
    const float camera = loop.Camera().Object().Position().x;
    loop.RunFrames(120);
    // Exact equality is intended: a paused frame adds nothing at all to the clock, and the car and
    // camera are held to the same standard.
    EXPECT_EQ(editor.RunStatus().elapsed, paused.elapsed);
    EXPECT_EQ(editor.Runtime()->MainBody()->Position(), where);
    EXPECT_EQ(loop.Camera().Object().Position().x, camera);
    EXPECT_FALSE(editor.RunStatus().finished) << "a pause longer than the time limit is no time-out";

    editor.TogglePause();
    EXPECT_EQ(editor.Session().Message(), "测试继续");
    loop.RunFrames(30);
    // Thirty frames add 0.5 s. The 120 paused frames must not count, or the difference would be
    // 2.5 s.
    EXPECT_NEAR(editor.RunStatus().elapsed, paused.elapsed + 0.5f, 1e-3f);
    EXPECT_GT(editor.Runtime()->MainBody()->Position().x, where.x);
}

TEST(TestRun, PauseHoldsTheStallTimer) {
    // On level 2 a nose hanging low ahead of the front wheel digs into the slope foot.
    const std::vector<fixtures::ReferenceDesign> references = fixtures::ReferenceDesigns();
    const auto lowNose = std::find_if(references.begin(), references.end(),
                                      [](const auto& r) { return r.name == "low-nose-car"; });
    // Checked before the iterator is dereferenced, as a renamed reference design would leave it at
    // the end.
    ASSERT_NE(lowNose, references.end());
    auto store = host::PreferenceStore::OpenInMemory();
    // Saved before the loop is built on the same store, so that Start opens level 2 with this
    // design. The store is declared first because the loop keeps using it.
    S2Progress(&store).SaveBlueprint(2, lowNose->design);
    test::EditorSceneLoop loop(2, &store);
    S1BuildEditorController& editor = loop.Start();
    editor.Launch();
    // Waits until the stall timer is partly filled but the run is still undecided, so the pause
    // falls in the middle of a stall.
    for (int i = 0; i < 60 * 10 && editor.Run().SlopeFootStuckTime() < 0.4f; ++i)
        loop.RunFrame();
    ASSERT_GE(editor.Run().SlopeFootStuckTime(), 0.4f);
    editor.TogglePause();
    // Read after pausing, so no frame can advance the timer between this reading and the
    // comparison.
    const float stuck = editor.Run().SlopeFootStuckTime();
    loop.RunFrames(120);
    EXPECT_EQ(editor.Run().SlopeFootStuckTime(), stuck);
    EXPECT_FALSE(editor.RunStatus().finished);
    editor.TogglePause();
    RunToEnd(loop);
    // Once resumed, the held timer goes on and the run ends with the stall result, so pausing
    // neither triggers nor cancels it.
    EXPECT_EQ(editor.RunStatus().result, TestRunJudge::SlopeFootStallText);
}

TEST(TestRun, StarsComeFromTheLaunchCopysCost) {
    // Material added to the canvas during the run pushes the design past the three-star cost; the car
    // that drove did not carry it.
    test::EditorSceneLoop loop(1);
    S1BuildEditorController& editor = StartWithExampleCar(loop);
    editor.Launch();
    // Edits the canvas design while the launched car is driving. Five level lines, each 6.8 long
    // from -2.9 to 3.9, add 34 of material.
    editor.Execute(
        [](EditableBlueprint& design) {
            const BuildRules rules;
            // The &= has no short circuit, so every line is attempted, and one refusal makes the
            // whole edit report false.
            bool all = true;
            for (float y : {2.5f, 3.0f, 3.5f, 4.0f, 4.5f})
                all &=
                    BlueprintOperations::AddPolyline(design, std::vector<Vec2>{{-2.9f, y}, {3.9f, y}}, rules);
            return all;
        },
        "", "");
    // Without this the test could prove nothing: if the edited design were still cheap enough,
    // three stars would come out whichever design was priced.
    ASSERT_GT(BlueprintMetricsCalculator::Calculate(editor.CurrentBlueprint().ToRuntime(), {}).Cost(),
              S2LevelCatalog::Get(1).threeStarCost);
    RunToEnd(loop);
    ASSERT_TRUE(editor.RunStatus().success);
    EXPECT_EQ(editor.RunStatus().stars, 3);
}

TEST(TestRun, LevelOverviewFramesTheWholeCourse) {
    test::EditorSceneLoop loop(1);
    S1BuildEditorController& editor = loop.Start();
    editor.FitLevelOverview();
    EXPECT_TRUE(editor.Camera().InOverview());
    EXPECT_FALSE(editor.Panels().drawerExpanded);
    EXPECT_EQ(editor.Panels().tool, BuildTool::View);
    EXPECT_EQ(editor.Session().Message(), "关卡全览：单指拖动画布，双指缩放；点击“装配视角”返回造车区");
    // Finish 24 m: the strip −4.5 … 28 across a 16:9 view.
    EXPECT_FLOAT_EQ(loop.Camera().Object().Position().x, (28.0f - 4.5f) * 0.5f);
    // Orthographic size is half the view height, so the strip's width of 32.5 is divided by twice
    // the aspect ratio, giving about 9.14, and the margin of 0.8 brings it to about 9.94.
    EXPECT_FLOAT_EQ(loop.Camera().OrthographicSize(), 32.5f / (1280.0f / 720.0f * 2.0f) + 0.8f);
}

} // namespace
} // namespace game

namespace game {
namespace {

// Uses a store in a real file, because the commits are counted from that file's write-ahead log.
class TestRunOnDisk : public host::PrefsTestFolder {};

// A kill between two commits of a win would keep half of it: the grade, the unlock and the run's points
// reach the store file in one commit.
TEST_F(TestRunOnDisk, AWinReachesTheStoreInOneCommit) {
    host::PreferenceStore store = Open();
    test::EditorSceneLoop loop(1, &store);
    S1BuildEditorController& editor = StartWithExampleCar(loop);
    editor.Launch();
    const std::int32_t pointsBefore = loop.Progress().EngineeringPoints();
    // Stays at -1 if the run never finishes, which cannot be mistaken for a commit count.
    int commitsInFinish = -1;
    for (int i = 0; i < 60 * 60 && !editor.RunStatus().finished; ++i) {
        // Counted afresh before each frame, so the difference covers the finishing frame alone and
        // leaves out commits made earlier, such as during launch.
        const int before = WalCommits(StoreFile());
        loop.RunFrame();
        if (editor.RunStatus().finished)
            commitsInFinish = WalCommits(StoreFile()) - before;
    }
    ASSERT_TRUE(editor.RunStatus().success);
    EXPECT_EQ(commitsInFinish, 1);
    EXPECT_EQ(loop.Progress().Stars(1), 3);
    EXPECT_EQ(loop.Progress().EngineeringPoints(), pointsBefore + 60);
}

} // namespace
} // namespace game
