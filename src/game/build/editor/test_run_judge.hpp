// The test run's rules, apart from the scene: what one rendered frame of a run decides (checkpoints,
// the finish, the falls, the course's own zones, the flip and the time limit, in that order) and the
// texts the player reads for each outcome. Each level's zones and texts are data of its course.
#pragma once

#include "game/domain/s0_prototype_config.hpp"
#include "game/domain/vec2.hpp"
#include "game/flow/s2_level_definition.hpp"
#include "game/level/built_in_courses.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// What the judgement reads of the vehicle once per rendered frame.
struct RunFrameSample {
    Vec2 position;            ///< the frame body's position, metres
    Vec2 velocity;            ///< the frame body's velocity, metres per second
    float rotation = 0.0f;    ///< the frame body's rotation, degrees, any number of turns
    int groundedWheels = 0;   ///< wheels that touched the ground in the last physics step
    std::vector<Vec2> wheels; ///< every wheel body's position, metres
};

/// How a run ended: a success, or a failure with the reason the player reads.
struct RunVerdict {
    bool success = false;
    std::string result;

    bool operator==(const RunVerdict&) const = default;
};

/// The two stall timers of a run, seconds of frame time spent creeping at an obstacle; a course's stall
/// zone names the one it runs on.
struct RunStallTimers {
    float slopeFoot = 0.0f;
    float pit = 0.0f;

    float& Of(StallTimer timer) { return timer == StallTimer::Pit ? pit : slopeFoot; }

    bool operator==(const RunStallTimers&) const = default;
};

class TestRunJudge {
public:
    static constexpr std::int32_t CheckpointPoints = 10;
    static constexpr std::int32_t FinishPoints = 30;
    /// The toast's time on screen after a checkpoint, seconds.
    static constexpr float ToastSeconds = 2.4f;
    /// No flip is judged before the run has lasted this long, so a car may settle after the drop.
    static constexpr float FlipGraceSeconds = 1.5f;
    static constexpr float FlipAngle = 135.0f;

    static constexpr std::string_view FinishText = "已到达终点";
    static constexpr std::string_view OffRoadText = "车辆掉出道路";
    static constexpr std::string_view FlipText = "车辆翻转，尝试降低重心";
    static constexpr std::string_view TimeText = "规定时间内未到达终点，尝试增加动力或减轻重量";
    // The texts of the built-in courses' own zones, under the names a run's outcome is read by.
    static constexpr std::string_view StepLandingText = BuiltInCourses::StepLandingText;
    static constexpr std::string_view SlopeFootStallText = BuiltInCourses::SlopeFootStallText;
    static constexpr std::string_view PitWheelText = BuiltInCourses::PitWheelText;
    static constexpr std::string_view PitStallText = BuiltInCourses::PitStallText;
    static constexpr std::string_view SlopeTimeText = BuiltInCourses::SlopeTimeText;
    static constexpr std::string_view PitTimeText = BuiltInCourses::PitTimeText;

    /// Judges one frame of a running run whose clock already shows `elapsed` (this frame's `dt`
    /// included) and whose checkpoints are already counted. Tests the finish, then the course's fall
    /// zones, the road's edges, the course's wheel traps and stall zones (each in its list's order), the
    /// flip and the time limit; the first that fires is the verdict. The stall timers advance only as
    /// far as the judgement gets. Nothing while the run goes on.
    static std::optional<RunVerdict> Judge(const S2LevelDefinition& level, const S0PrototypeConfig& config,
                                           const RunFrameSample& sample, float dt, float elapsed,
                                           RunStallTimers& timers);

    /// The level's own limit when it has one, else the larger of the run duration and target time + 4 s.
    static float TimeLimit(const S2LevelDefinition& level, const S0PrototypeConfig& config);
    /// The course's own out-of-time text, else the common one.
    static std::string_view TimeLimitText(const S2LevelDefinition& level);

    /// The index of the first checkpoint still ahead of `vehicleX`, counting on from `index`.
    static std::int32_t CheckpointsReached(std::span<const float> checkpointXs, std::int32_t index,
                                           float vehicleX);
    /// The name of checkpoint `index` (from 0) on a level: its course's name for it (the last name
    /// repeats), or "检查点 n" on a course that names none.
    static std::string CheckpointLabel(const S2LevelDefinition& level, std::int32_t index);
    /// The same for a level of the built-in table; an id outside it has numbered checkpoints.
    static std::string CheckpointLabel(std::int32_t levelId, std::int32_t index);
    /// "label  ·  检查点 n/count", with n the checkpoints passed so far.
    static std::string CheckpointResultText(std::string_view label, std::int32_t passed, std::int32_t count);
    static std::string CheckpointToastText(std::string_view label);

    /// The message of a refused launch: the first two problems, joined by "；".
    static std::string LaunchRefusalText(std::span<const std::string> problems);

    /// The follow camera's next x: it eases towards 3 m ahead of the vehicle, kept between x = 3 and
    /// the finish less 1 m (at least 11.5). Inline: the camera follows every frame of a run.
    static float FollowCameraX(float cameraX, float vehicleX, float successX, float dt) {
        const float target = std::clamp(vehicleX + 3.0f, 3.0f, std::max(successX - 1.0f, 11.5f));
        const float t = std::clamp(4.0f * dt, 0.0f, 1.0f);
        return cameraX + (target - cameraX) * t;
    }

    /// `degrees` brought into (−180, 180].
    static float NormalizedAngle(float degrees);

private:
    /// Integrates a stall timer: up by dt while stalled, down at twice that rate otherwise.
    static float StallTime(float time, bool stalled, float dt);
};

} // namespace game
