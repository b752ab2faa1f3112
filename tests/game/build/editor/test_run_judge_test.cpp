// The test run's judgement of one frame: the order of its tests, each outcome's text, the stall
// timers, checkpoint counting and labels, the time limit, the follow camera and the launch refusal.
#include "game/build/editor/test_run_judge.hpp"
#include "game/flow/s2_level_catalog.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

// One frame at 60 per second. A stall timer rises by this much per frame and falls by twice as
// much.
constexpr float Frame = 1.0f / 60.0f;

// One row of the tables: a frame's sample and the timers before it, then the verdict and the
// timers after it. An empty expected verdict means the run goes on. The second table fills in
// level 0, since its test judges a made-up level instead.
struct JudgeCase {
    const char* what;
    int level;
    RunFrameSample sample;
    float elapsed = 5.0f;
    RunStallTimers timers;
    std::optional<RunVerdict> expected;
    RunStallTimers expectedTimers;
};

// The defaults describe a healthy car: 2 m/s forward, upright, two wheels on the ground and no
// wheel positions. A case then names just the values that trigger its rule. The speed is purely
// horizontal.
RunFrameSample At(float x, float y, float speedX = 2.0f, float rotation = 0.0f, int grounded = 2,
                  std::vector<Vec2> wheels = {}) {
    return RunFrameSample{{x, y}, {speedX, 0.0f}, rotation, grounded, std::move(wheels)};
}

RunVerdict Fail(std::string_view text) {
    return RunVerdict{false, std::string(text)};
}

// The rows fix the order of the tests by making two rules apply in one frame: the finish beats
// everything, a step landing comes before off the road, off the road and a wheel in the pit before
// a stall, a stall before the flip, and the flip before the time limit. Reordering the checks in
// Judge changes which text the player sees.
TEST(TestRunJudge, JudgesOneFrameInItsOrder) {
    using J = TestRunJudge;
    const RunVerdict finish{true, std::string(J::FinishText)};
    // Timers are given as {slopeFoot, pit}. At the slope foot 0.99 + 1/60 = 1.007 s passes the 1 s
    // limit; a car in the air or past the foot drops from 0.5 to 0.467, and 0.01 stops at zero.
    // When an earlier rule ends the run, the timers keep their old values. On level 1, which has
    // no such zone, 0.99 doesn't even fall. The time limit counts once it is reached: 24.0 fails,
    // 23.99 does not.
    const JudgeCase cases[] = {
        {"driving along", 1, At(3.0f, 0.5f), 5.0f, {}, std::nullopt, {}},
        {"on the finish line", 1, At(24.0f, 0.5f), 5.0f, {}, finish, {}},
        {"the finish beats falling in the same frame", 1, At(24.5f, -3.0f), 5.0f, {}, finish, {}},
        {"the finish beats the time limit", 1, At(25.0f, 0.5f), 30.0f, {}, finish, {}},
        {"level 5 finishes at its scenario's line", 5, At(8.0f, 0.5f), 5.0f, {}, finish, {}},
        {"fallen below the road", 1, At(10.0f, -2.6f), 5.0f, {}, Fail(J::OffRoadText), {}},
        {"left behind the start", 1, At(-5.6f, 0.5f), 5.0f, {}, Fail(J::OffRoadText), {}},
        {"level 1 has no step landing", 1, At(6.0f, -1.3f), 5.0f, {}, std::nullopt, {}},
        {"level 4 step landing", 4, At(6.0f, -1.3f), 5.0f, {}, Fail(J::StepLandingText), {}},
        {"level 4 step landing before off the road",
         4,
         At(6.0f, -3.0f),
         5.0f,
         {},
         Fail(J::StepLandingText),
         {}},
        {"level 4 before the steps falls off the road",
         4,
         At(5.0f, -3.0f),
         5.0f,
         {},
         Fail(J::OffRoadText),
         {}},
        {"level 2 slope foot stall",
         2,
         At(6.0f, 0.3f, 0.1f),
         5.0f,
         {0.99f, 0.0f},
         Fail(J::SlopeFootStallText),
         {0.99f + Frame, 0.0f}},
        {"level 2 creeping but airborne",
         2,
         At(6.0f, 0.3f, 0.1f, 0.0f, 0),
         5.0f,
         {0.5f, 0.0f},
         std::nullopt,
         {0.5f - 2.0f * Frame, 0.0f}},
        {"level 2 moving again never below zero",
         2,
         At(6.0f, 0.3f, 0.3f),
         5.0f,
         {0.01f, 0.0f},
         std::nullopt,
         {0.0f, 0.0f}},
        {"level 2 creeping past the foot",
         2,
         At(7.6f, 0.3f, 0.1f),
         5.0f,
         {0.5f, 0.0f},
         std::nullopt,
         {0.5f - 2.0f * Frame, 0.0f}},
        {"level 2 off the road before the stall",
         2,
         At(-6.0f, 0.3f, 0.1f),
         5.0f,
         {0.99f, 0.0f},
         Fail(J::OffRoadText),
         {0.99f, 0.0f}},
        {"level 2 stall before the flip",
         2,
         At(6.0f, 0.3f, 0.1f, 180.0f),
         5.0f,
         {0.99f, 0.0f},
         Fail(J::SlopeFootStallText),
         {0.99f + Frame, 0.0f}},
        {"level 1 has no slope foot",
         1,
         At(6.0f, 0.3f, 0.1f),
         5.0f,
         {0.99f, 0.0f},
         std::nullopt,
         {0.99f, 0.0f}},
        {"level 3 wheel in the pit while the chassis is fine",
         3,
         At(11.5f, 0.2f, 2.0f, 0.0f, 1, {{10.5f, 0.0f}, {11.0f, -1.0f}}),
         5.0f,
         {},
         Fail(J::PitWheelText),
         {}},
        {"level 3 wheels on the pit's edges",
         3,
         At(11.0f, 0.2f, 2.0f, 0.0f, 1, {{10.04f, -1.0f}, {11.96f, -1.0f}}),
         5.0f,
         {},
         std::nullopt,
         {}},
        {"level 3 wheel in the pit before the stall",
         3,
         At(11.0f, 0.2f, 0.1f, 0.0f, 1, {{11.0f, -1.0f}}),
         5.0f,
         {0.0f, 0.89f},
         Fail(J::PitWheelText),
         {0.0f, 0.89f}},
        {"level 3 pit stall",
         3,
         At(9.0f, 0.2f, 0.2f),
         5.0f,
         {0.0f, 0.89f},
         Fail(J::PitStallText),
         {0.0f, 0.89f + Frame}},
        {"level 3 creeping outside the pit's reach",
         3,
         At(14.0f, 0.2f, 0.2f),
         5.0f,
         {0.0f, 0.5f},
         std::nullopt,
         {0.0f, 0.5f - 2.0f * Frame}},
        {"upside down", 1, At(3.0f, 0.5f, 2.0f, 180.0f), 1.6f, {}, Fail(J::FlipText), {}},
        {"upside down during the first 1.5 s", 1, At(3.0f, 0.5f, 2.0f, 180.0f), 1.5f, {}, std::nullopt, {}},
        {"one and a half turns is upside down",
         1,
         At(3.0f, 0.5f, 2.0f, 540.0f),
         5.0f,
         {},
         Fail(J::FlipText),
         {}},
        {"tilted back past 135°", 1, At(3.0f, 0.5f, 2.0f, -136.0f), 5.0f, {}, Fail(J::FlipText), {}},
        {"tilted exactly 135°", 1, At(3.0f, 0.5f, 2.0f, 135.0f), 5.0f, {}, std::nullopt, {}},
        {"225° is tilted back 135°", 1, At(3.0f, 0.5f, 2.0f, 225.0f), 5.0f, {}, std::nullopt, {}},
        {"the flip before the time limit", 1, At(3.0f, 0.5f, 2.0f, 180.0f), 24.0f, {}, Fail(J::FlipText), {}},
        {"level 1 out of time", 1, At(3.0f, 0.5f), 24.0f, {}, Fail(J::TimeText), {}},
        {"level 1 just in time", 1, At(3.0f, 0.5f), 23.99f, {}, std::nullopt, {}},
        {"level 2 out of time", 2, At(20.0f, 1.5f), 32.0f, {}, Fail(J::SlopeTimeText), {}},
        {"level 3 out of time", 3, At(20.0f, 0.5f), 38.0f, {}, Fail(J::PitTimeText), {}},
        {"level 4 out of time", 4, At(20.0f, 0.5f), 44.0f, {}, Fail(J::TimeText), {}},
        {"level 5 out of its default time", 5, At(3.0f, 0.5f), 20.0f, {}, Fail(J::TimeText), {}},
        {"level 5 within its default time", 5, At(3.0f, 0.5f), 19.99f, {}, std::nullopt, {}},
    };
    const S0PrototypeConfig config;
    for (const JudgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Judge updates the timers in place, so each case works on a copy.
        RunStallTimers timers = c.timers;
        const std::optional<RunVerdict> verdict =
            TestRunJudge::Judge(S2LevelCatalog::Get(c.level), config, c.sample, Frame, c.elapsed, timers);
        EXPECT_EQ(verdict.has_value(), c.expected.has_value());
        // Guarded, so that a missing verdict is reported by the check above instead of being
        // dereferenced.
        if (verdict && c.expected) {
            EXPECT_EQ(verdict->success, c.expected->success);
            EXPECT_EQ(verdict->result, c.expected->result);
        }
        // Checked for failed runs too: this shows whether the stall test ran before the verdict
        // was reached.
        EXPECT_FLOAT_EQ(timers.slopeFoot, c.expectedTimers.slopeFoot);
        EXPECT_FLOAT_EQ(timers.pit, c.expectedTimers.pit);
    }
}

TEST(TestRunJudge, SlopeFootTimerRisesWithTimeAndFallsTwiceAsFast) {
    // Frames of 1/8 s: 0.5 s creeping, 1/8 s moving (the timer falls by 1/4 s), then creeping fails
    // once the timer reaches 1 s, 6 frames later.
    constexpr float Dt = 0.125f;
    const S0PrototypeConfig config;
    const S2LevelDefinition& level = S2LevelCatalog::Get(2);
    RunStallTimers timers;
    int frames = 0;
    // Judges up to `count` frames at one speed and stops at the first verdict. `frames` includes
    // the frame that gave it. The elapsed time stays at 5 s, so the time limit can't interfere,
    // and x = 6.5 lies within the slope foot.
    const auto run = [&](float speed, int count) -> std::optional<RunVerdict> {
        for (int i = 0; i < count; ++i) {
            ++frames;
            if (auto verdict = TestRunJudge::Judge(level, config, At(6.5f, 0.2f, speed), Dt, 5.0f, timers))
                return verdict;
        }
        return std::nullopt;
    };
    // Four frames of 0.125 s give exactly 0.5 s. Eighths are exact in binary, so rounding can't
    // shift the frame on which the limit is met.
    EXPECT_FALSE(run(0.1f, 4));
    EXPECT_FLOAT_EQ(timers.slopeFoot, 0.5f);
    EXPECT_FALSE(run(1.0f, 1));
    EXPECT_FLOAT_EQ(timers.slopeFoot, 0.25f);
    // Twenty is just an upper bound. From 0.25 s the timer needs another 0.75 s, six frames, and
    // reaching exactly 1 s is enough to fail.
    const std::optional<RunVerdict> verdict = run(0.1f, 20);
    ASSERT_TRUE(verdict);
    EXPECT_EQ(verdict->result, TestRunJudge::SlopeFootStallText);
    EXPECT_EQ(frames, 4 + 1 + 6);
}

// A level's own limit wins even when it is shorter than the target time, here 24 against 30. With
// no limit set, the result is the target time plus 4 s or the config's run duration, whichever is
// longer: 30 + 4 = 34, whereas 5 + 4 = 9 falls back to the duration.
TEST(TestRunJudge, TimeLimitIsTheLevelsOrTheLongerDefault) {
    S0PrototypeConfig config;
    S2LevelDefinition level;
    level.timeLimit = 24.0f;
    level.targetTime = 30.0f;
    EXPECT_FLOAT_EQ(TestRunJudge::TimeLimit(level, config), 24.0f);
    level.timeLimit = 0.0f;
    EXPECT_FLOAT_EQ(TestRunJudge::TimeLimit(level, config), 34.0f);
    level.targetTime = 5.0f;
    EXPECT_FLOAT_EQ(TestRunJudge::TimeLimit(level, config), config.runDuration);
}

// The second argument is the count so far and the result is the new count. Reaching a checkpoint's
// x exactly counts, and a fast frame from 0 to x = 23 passes all three. Counting resumes at the
// given count, so checkpoints already passed aren't looked at again.
TEST(TestRunJudge, CountsEveryCheckpointPassedInOneFrame) {
    const std::vector<float> xs{6.0f, 16.0f, 22.0f};
    EXPECT_EQ(TestRunJudge::CheckpointsReached(xs, 0, 5.99f), 0);
    EXPECT_EQ(TestRunJudge::CheckpointsReached(xs, 0, 6.0f), 1);
    EXPECT_EQ(TestRunJudge::CheckpointsReached(xs, 0, 23.0f), 3);
    EXPECT_EQ(TestRunJudge::CheckpointsReached(xs, 2, 23.0f), 3);
    EXPECT_EQ(TestRunJudge::CheckpointsReached(xs, 3, 100.0f), 3);
    EXPECT_EQ(TestRunJudge::CheckpointsReached(xs, 1, 3.0f), 1) << "going back never uncounts";
    EXPECT_EQ(TestRunJudge::CheckpointsReached({}, 0, 100.0f), 0);
}

// Indices start at 0. An index past a level's names gets its last name, as with level 1 and index
// 5. Levels without names of their own get a number one higher than the index, so level 9 with
// index 2 reads as checkpoint 3.
TEST(TestRunJudge, NamesCheckpointsByLevel) {
    struct Case {
        int level;
        int index;
        const char* label;
    };
    const Case cases[] = {
        {1, 0, "点火成功"}, {1, 1, "短跳台落地"},   {1, 2, "终点冲刺"}, {1, 5, "终点冲刺"},
        {2, 0, "坡脚进入"}, {2, 2, "回弹台通过"},   {2, 3, "终点冲刺"}, {3, 0, "坑口判断"},
        {3, 1, "跨坑成功"}, {3, 2, "落地波形通过"}, {3, 4, "终点冲刺"}, {4, 0, "第一层登台"},
        {4, 3, "末段落地"}, {4, 4, "终点冲刺"},     {5, 0, "检查点 1"}, {9, 2, "检查点 3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TestRunJudge::CheckpointLabel(c.level, c.index), c.label) << c.level << "/" << c.index;
    // The number passed here is already the count reached, not an index, so 2 is shown as 2.
    EXPECT_EQ(TestRunJudge::CheckpointResultText("短跳台落地", 2, 3), "短跳台落地  ·  检查点 2/3");
    EXPECT_EQ(TestRunJudge::CheckpointToastText("点火成功"), "点火成功  +10 工程分");
}

TEST(TestRunJudge, FollowCameraEasesTowardsAClampedTarget) {
    // 3 m ahead of the car, eased by 4·dt of the way.
    EXPECT_FLOAT_EQ(TestRunJudge::FollowCameraX(3.0f, 5.0f, 24.0f, 0.125f), 3.0f + (8.0f - 3.0f) * 0.5f);
    // The target -2 + 3 = 1 is raised to 3. With dt = 1 the easing factor would be 4, so landing
    // exactly on 3 also shows that the factor is capped at 1 and the camera can't overshoot.
    EXPECT_FLOAT_EQ(TestRunJudge::FollowCameraX(4.0f, -2.0f, 24.0f, 1.0f), 3.0f) << "never left of x = 3";
    EXPECT_FLOAT_EQ(TestRunJudge::FollowCameraX(4.0f, 40.0f, 24.0f, 1.0f), 23.0f) << "finish less 1 m";
    // A finish at 8 would give an upper bound of 7; the bound never drops below 11.5, so a short
    // level still lets the camera move.
    EXPECT_FLOAT_EQ(TestRunJudge::FollowCameraX(4.0f, 40.0f, 8.0f, 1.0f), 11.5f) << "at least 11.5";
    EXPECT_FLOAT_EQ(TestRunJudge::FollowCameraX(4.0f, 5.0f, 24.0f, 0.0f), 4.0f) << "a paused frame";
}

TEST(TestRunJudge, RefusedLaunchNamesAtMostTwoProblems) {
    const std::vector<std::string> none;
    const std::vector<std::string> one{"至少需要两个车轮"};
    const std::vector<std::string> three{"甲", "乙", "丙"};
    EXPECT_EQ(TestRunJudge::LaunchRefusalText(none), "");
    EXPECT_EQ(TestRunJudge::LaunchRefusalText(one), "至少需要两个车轮");
    // The first two problems are kept in their order and joined by a full-width semicolon; the
    // third is dropped without a hint.
    EXPECT_EQ(TestRunJudge::LaunchRefusalText(three), "甲；乙");
}

// The result lies above -180 and up to 180 inclusive, so -180 itself becomes 180, and -725 loses
// two turns to become -5. Judge's flip cases agree with this: 225° comes out as -135, exactly on
// the limit and still allowed, while 540° is upside down.
TEST(TestRunJudge, NormalizesAnglesIntoOneTurn) {
    const std::pair<float, float> cases[] = {{0.0f, 0.0f},      {180.0f, 180.0f}, {-180.0f, 180.0f},
                                             {190.0f, -170.0f}, {540.0f, 180.0f}, {-725.0f, -5.0f}};
    for (auto [in, out] : cases)
        EXPECT_FLOAT_EQ(TestRunJudge::NormalizedAngle(in), out) << in;
}

/// A made-up level whose course's zones exist only as data: a missed step, a hole for wheels and two
/// stall zones on the two timers, with texts and checkpoint names of its own.
S2LevelDefinition MadeUpLevel() {
    // The one-character texts are distinct, so a verdict shows which zone produced it. The id and
    // the zones are unlike those of the catalog levels, so a rule tied to a level number couldn't
    // pass these cases.
    S2LevelDefinition level;
    level.id = 42;
    level.scenario = S0Scenario::Flat;
    level.goalX = 40;
    level.timeLimit = 20;
    level.course.fallZones = {{12, -0.8f, "甲"}};
    // The hole spans x from 14 to 16 and catches a wheel lower than -0.5, whatever the position of
    // the chassis.
    level.course.wheelTraps = {{14, 16, -0.5f, "乙"}};
    // The two zones use different timers and don't overlap, so a car can creep in one while the
    // other's timer runs down.
    level.course.stallZones = {{StallTimer::Pit, 18, 20, 0.3f, 0.5f, "丙"},
                               {StallTimer::SlopeFoot, 22, 24, 0.3f, 0.5f, "丁"}};
    level.course.timeUpText = "戊";
    // Two names only, so that a higher index has to fall back to the last one.
    level.course.checkpointLabels = {"一", "二"};
    return level;
}

TEST(TestRunJudge, JudgesTheZonesALevelDescribesAsData) {
    using J = TestRunJudge;
    const JudgeCase cases[] = {
        {"the missed step", 0, At(13, -1), 5, {}, Fail("甲"), {}},
        {"the missed step names a fall off the road", 0, At(13, -3), 5, {}, Fail("甲"), {}},
        {"before the step a fall is off the road", 0, At(11, -3), 5, {}, Fail(J::OffRoadText), {}},
        {"above the step's reach", 0, At(13, -0.7f), 5, {}, std::nullopt, {}},
        {"a wheel in the hole", 0, At(13, 0.2f, 2, 0, 1, {{15, -0.6f}}), 5, {}, Fail("乙"), {}},
        {"a wheel in the hole before a stall",
         0,
         At(19, 0.2f, 0.1f, 0, 1, {{15, -0.6f}}),
         5,
         {0, 0.49f},
         Fail("乙"),
         {0, 0.49f}},
        {"the first stall runs on the pit timer",
         0,
         At(19, 0.2f, 0.1f),
         5,
         {0, 0.49f},
         Fail("丙"),
         {0, 0.49f + Frame}},
        {"the second stall runs on the slope foot timer",
         0,
         At(23, 0.2f, 0.1f),
         5,
         {0.49f, 0.1f},
         Fail("丁"),
         {0.49f + Frame, 0.1f - 2 * Frame}},
        {"away from the zones both timers fall",
         0,
         At(26, 0.2f, 0.1f),
         5,
         {0.3f, 0.3f},
         std::nullopt,
         {0.3f - 2 * Frame, 0.3f - 2 * Frame}},
        {"its own out-of-time text", 0, At(26, 0.2f), 20, {}, Fail("戊"), {}},
        {"its own finish", 0, At(40, 0.2f), 20, {}, RunVerdict{true, std::string(J::FinishText)}, {}},
    };
    const S2LevelDefinition level = MadeUpLevel();
    const S0PrototypeConfig config;
    for (const JudgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        RunStallTimers timers = c.timers;
        // Compares the whole optional at once, so success flag, text and the absence of a verdict
        // are covered by one check.
        EXPECT_EQ(TestRunJudge::Judge(level, config, c.sample, Frame, c.elapsed, timers), c.expected);
        EXPECT_FLOAT_EQ(timers.slopeFoot, c.expectedTimers.slopeFoot);
        EXPECT_FLOAT_EQ(timers.pit, c.expectedTimers.pit);
    }
    EXPECT_EQ(TestRunJudge::CheckpointLabel(level, 0), "一");
    EXPECT_EQ(TestRunJudge::CheckpointLabel(level, 3), "二");
    // A level with no names at all gets the numbered label, index 3 giving checkpoint 4.
    EXPECT_EQ(TestRunJudge::CheckpointLabel(S2LevelDefinition{}, 3), "检查点 4");
    EXPECT_EQ(TestRunJudge::CheckpointLabel(0, 0), "检查点 1") << "an id outside the table";
}

} // namespace
} // namespace game
