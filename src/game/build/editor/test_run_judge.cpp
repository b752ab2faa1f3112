// The test run's judgement of one frame and its texts.
#include "game/build/editor/test_run_judge.hpp"

#include "game/domain/text_format.hpp"
#include "game/flow/s2_level_catalog.hpp"
#include "game/level/s0_scenario_factory.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Road edges shared by every level, tested after the course's own fall zones, so a zone's more
// specific text wins when both apply.
constexpr float FallY = -2.5f;
constexpr float BehindStartX = -5.5f;

RunVerdict Failure(std::string_view text) {
    return RunVerdict{false, std::string(text)};
}

} // namespace

std::optional<RunVerdict> TestRunJudge::Judge(const S2LevelDefinition& level, const S0PrototypeConfig& config,
                                              const RunFrameSample& sample, float dt, float elapsed,
                                              RunStallTimers& timers) {
    const Vec2 p = sample.position;
    // The finish comes before every failure test, so a car that crosses it in the very frame the
    // time runs out still succeeds.
    if (p.x >= S0ScenarioFactory::SuccessX(level.scenario, config, level.goalX))
        return RunVerdict{true, std::string(FinishText)};

    const LevelCourse& course = level.course;
    for (const FallZone& zone : course.fallZones)
        if (p.x > zone.afterX && p.y < zone.belowY)
            return Failure(zone.text);
    if (p.y < FallY || p.x < BehindStartX)
        return Failure(OffRoadText);

    for (const WheelTrap& trap : course.wheelTraps) {
        // One wheel strictly between the trap's edges and below its height is enough; a sample
        // without wheels never fires.
        const bool wheelInTrap = std::any_of(sample.wheels.begin(), sample.wheels.end(), [&trap](Vec2 wheel) {
            return wheel.x > trap.fromX && wheel.x < trap.toX && wheel.y < trap.belowY;
        });
        if (wheelInTrap)
            return Failure(trap.text);
    }
    const float speedX = std::fabs(sample.velocity.x);
    const bool grounded = sample.groundedWheels >= 1;
    // A zone steps its timer on every frame that gets this far, even with the car elsewhere, which
    // is how stall time drains away again. Zones that name the same timer each step it.
    for (const StallZone& zone : course.stallZones) {
        const bool stalled = speedX < zone.speed && p.x >= zone.fromX && p.x <= zone.toX && grounded;
        float& timer = timers.Of(zone.timer);
        timer = StallTime(timer, stalled, dt);
        if (timer >= zone.seconds)
            return Failure(zone.text);
    }

    // The angle is normalized first, so a car at 350 degrees counts as tilted by 10, while one at
    // 200 counts as 160 and has flipped.
    if (elapsed > FlipGraceSeconds && std::fabs(NormalizedAngle(sample.rotation)) > FlipAngle)
        return Failure(FlipText);
    if (elapsed >= TimeLimit(level, config))
        return Failure(TimeLimitText(level));
    return std::nullopt;
}

float TestRunJudge::TimeLimit(const S2LevelDefinition& level, const S0PrototypeConfig& config) {
    if (level.timeLimit > 0.0f)
        return level.timeLimit;
    // A target time of 20 s allows at least 24 s. TestRun also passes this limit to the ghost
    // recording at launch, so both must come from here.
    return std::max(config.runDuration, level.targetTime + 4.0f);
}

std::string_view TestRunJudge::TimeLimitText(const S2LevelDefinition& level) {
    // The view may point into the level's own text, so it is valid only while the level lives;
    // Failure copies it into the verdict.
    return level.course.timeUpText.empty() ? TimeText : std::string_view(level.course.timeUpText);
}

std::int32_t TestRunJudge::CheckpointsReached(std::span<const float> checkpointXs, std::int32_t index,
                                              float vehicleX) {
    const auto count = static_cast<std::int32_t>(checkpointXs.size());
    // Stops at the first checkpoint not reached, so the positions must ascend. With checkpoints at
    // 10 and 12, a car at 12.5 moves the index from 0 to 2 in one call.
    while (index < count && vehicleX >= checkpointXs[static_cast<std::size_t>(index)])
        ++index;
    return index;
}

std::string TestRunJudge::CheckpointLabel(const S2LevelDefinition& level, std::int32_t index) {
    // Each course names its checkpoints after what the car has just got past; the last name repeats.
    const std::vector<std::string>& names = level.course.checkpointLabels;
    if (names.empty())
        return Format("检查点 {0}", {index + 1});
    // With three names, index 5 gives the third and a negative index the first. The empty case
    // must return earlier, because size() - 1 would wrap around.
    return names[std::min(static_cast<std::size_t>(std::max(index, 0)), names.size() - 1)];
}

std::string TestRunJudge::CheckpointLabel(std::int32_t levelId, std::int32_t index) {
    if (levelId < 1 || levelId > S2LevelCatalog::Count())
        return CheckpointLabel(S2LevelDefinition{}, index);
    return CheckpointLabel(S2LevelCatalog::Get(levelId), index);
}

std::string TestRunJudge::CheckpointResultText(std::string_view label, std::int32_t passed,
                                               std::int32_t count) {
    return Format("{0}  ·  检查点 {1}/{2}", {label, passed, count});
}

std::string TestRunJudge::CheckpointToastText(std::string_view label) {
    // Shows the same constant that PassCheckpoints adds, so the toast and the pay agree.
    return Format("{0}  +{1} 工程分", {label, CheckpointPoints});
}

std::string TestRunJudge::LaunchRefusalText(std::span<const std::string> problems) {
    std::string text;
    for (std::size_t i = 0; i < problems.size() && i < 2; ++i)
        text += (i == 0 ? "" : "；") + problems[i];
    return text;
}

float TestRunJudge::NormalizedAngle(float degrees) {
    // Within a turn fmod gives the angle back unchanged; a car seldom turns further, so most frames
    // skip the division.
    float angle = std::fabs(degrees) < 360.0f ? degrees : std::fmod(degrees, 360.0f);
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 200
    // becomes -160, and -180 becomes 180.
    if (angle > 180.0f)
        angle -= 360.0f;
    else if (angle <= -180.0f)
        angle += 360.0f;
    return angle;
}

float TestRunJudge::StallTime(float time, bool stalled, float dt) {
    // A short bounce only drains the timer instead of clearing it: 0.5 s falls to 0.46 after a
    // free frame of 0.02 s. The floor at zero keeps free driving from building up credit against a
    // later stall.
    return stalled ? time + dt : std::max(0.0f, time - 2.0f * dt);
}

} // namespace game
