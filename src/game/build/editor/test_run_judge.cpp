// The test run's judgement of one frame and its texts.
#include "game/build/editor/test_run_judge.hpp"

#include "game/domain/text_format.hpp"
#include "game/level/s0_scenario_factory.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Level 4's decks stand above the road: a car below them past the first ramp missed a landing.
constexpr float StepLandingX = 5.0f;
constexpr float StepLandingY = -1.2f;
constexpr float FallY = -2.5f;
constexpr float BehindStartX = -5.5f;

constexpr float SlopeFootStallSpeed = 0.22f;
constexpr float SlopeFootFromX = 5.7f;
constexpr float SlopeFootToX = 7.5f;
constexpr float SlopeFootStallSeconds = 1.0f;

// A wheel this deep between the level 3 pit's edges is in the pit, whatever the frame does.
constexpr float PitWheelFromX = 10.04f;
constexpr float PitWheelToX = 11.96f;
constexpr float PitWheelY = -0.95f;
constexpr float PitStallSpeed = 0.24f;
constexpr float PitFromX = 8.2f;
constexpr float PitToX = 13.8f;
constexpr float PitStallSeconds = 0.9f;

RunVerdict Failure(std::string_view text) {
    return RunVerdict{false, std::string(text)};
}

} // namespace

std::optional<RunVerdict> TestRunJudge::Judge(const S2LevelDefinition& level, const S0PrototypeConfig& config,
                                              const RunFrameSample& sample, float dt, float elapsed,
                                              RunStallTimers& timers) {
    const Vec2 p = sample.position;
    if (p.x >= S0ScenarioFactory::SuccessX(level.scenario, config, level.goalX))
        return RunVerdict{true, std::string(FinishText)};

    if (level.id == 4 && p.x > StepLandingX && p.y < StepLandingY)
        return Failure(StepLandingText);
    if (p.y < FallY || p.x < BehindStartX)
        return Failure(OffRoadText);

    const float speedX = std::fabs(sample.velocity.x);
    const bool grounded = sample.groundedWheels >= 1;
    if (level.id == 2) {
        const bool stalled =
            speedX < SlopeFootStallSpeed && p.x >= SlopeFootFromX && p.x <= SlopeFootToX && grounded;
        timers.slopeFoot = StallTime(timers.slopeFoot, stalled, dt);
        if (timers.slopeFoot >= SlopeFootStallSeconds)
            return Failure(SlopeFootStallText);
    }
    if (level.id == 3) {
        const bool wheelInPit = std::any_of(sample.wheels.begin(), sample.wheels.end(), [](Vec2 wheel) {
            return wheel.x > PitWheelFromX && wheel.x < PitWheelToX && wheel.y < PitWheelY;
        });
        if (wheelInPit)
            return Failure(PitWheelText);
        const bool stalled = speedX < PitStallSpeed && p.x >= PitFromX && p.x <= PitToX && grounded;
        timers.pit = StallTime(timers.pit, stalled, dt);
        if (timers.pit >= PitStallSeconds)
            return Failure(PitStallText);
    }

    if (elapsed > FlipGraceSeconds && std::fabs(NormalizedAngle(sample.rotation)) > FlipAngle)
        return Failure(FlipText);
    if (elapsed >= TimeLimit(level, config))
        return Failure(TimeLimitText(level.id));
    return std::nullopt;
}

float TestRunJudge::TimeLimit(const S2LevelDefinition& level, const S0PrototypeConfig& config) {
    if (level.timeLimit > 0.0f)
        return level.timeLimit;
    return std::max(config.runDuration, level.targetTime + 4.0f);
}

std::string_view TestRunJudge::TimeLimitText(std::int32_t levelId) {
    switch (levelId) {
    case 2:
        return SlopeTimeText;
    case 3:
        return PitTimeText;
    default:
        return TimeText;
    }
}

std::int32_t TestRunJudge::CheckpointsReached(std::span<const float> checkpointXs, std::int32_t index,
                                              float vehicleX) {
    const auto count = static_cast<std::int32_t>(checkpointXs.size());
    while (index < count && vehicleX >= checkpointXs[static_cast<std::size_t>(index)])
        ++index;
    return index;
}

std::string TestRunJudge::CheckpointLabel(std::int32_t levelId, std::int32_t index) {
    // Each course names its checkpoints after what the car has just got past; the last name repeats.
    static constexpr std::string_view Level1[] = {"点火成功", "短跳台落地", "终点冲刺"};
    static constexpr std::string_view Level2[] = {"坡脚进入", "坡顶通过", "回弹台通过", "终点冲刺"};
    static constexpr std::string_view Level3[] = {"坑口判断", "跨坑成功", "落地波形通过", "终点冲刺"};
    static constexpr std::string_view Level4[] = {"第一层登台", "低台落地", "高台通过", "末段落地",
                                                  "终点冲刺"};
    const auto pick = [index](std::span<const std::string_view> names) {
        const std::size_t last = names.size() - 1;
        return std::string(names[std::min(static_cast<std::size_t>(std::max(index, 0)), last)]);
    };
    switch (levelId) {
    case 1:
        return pick(Level1);
    case 2:
        return pick(Level2);
    case 3:
        return pick(Level3);
    case 4:
        return pick(Level4);
    default:
        return Format("检查点 {0}", {index + 1});
    }
}

std::string TestRunJudge::CheckpointResultText(std::string_view label, std::int32_t passed,
                                               std::int32_t count) {
    return Format("{0}  ·  检查点 {1}/{2}", {label, passed, count});
}

std::string TestRunJudge::CheckpointToastText(std::string_view label) {
    return Format("{0}  +{1} 工程分", {label, CheckpointPoints});
}

std::string TestRunJudge::LaunchRefusalText(std::span<const std::string> problems) {
    std::string text;
    for (std::size_t i = 0; i < problems.size() && i < 2; ++i)
        text += (i == 0 ? "" : "；") + problems[i];
    return text;
}

float TestRunJudge::FollowCameraX(float cameraX, float vehicleX, float successX, float dt) {
    const float target = std::clamp(vehicleX + 3.0f, 3.0f, std::max(successX - 1.0f, 11.5f));
    const float t = std::clamp(4.0f * dt, 0.0f, 1.0f);
    return cameraX + (target - cameraX) * t;
}

float TestRunJudge::NormalizedAngle(float degrees) {
    float angle = std::fmod(degrees, 360.0f);
    if (angle > 180.0f)
        angle -= 360.0f;
    else if (angle <= -180.0f)
        angle += 360.0f;
    return angle;
}

float TestRunJudge::StallTime(float time, bool stalled, float dt) {
    return stalled ? time + dt : std::max(0.0f, time - 2.0f * dt);
}

} // namespace game
