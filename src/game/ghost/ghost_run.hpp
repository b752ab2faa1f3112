// The ghost of a run: the frame's and the wheels' poses sampled at a fixed rate, the times the run passed
// its checkpoints and finished, and the car's outline, enough to draw the run again beside a new one.
#pragma once

#include "game/domain/vec2.hpp"
#include "game/domain/vehicle_blueprint.hpp"
#include "game/domain/wheel_size.hpp"

#include <cstdint>
#include <vector>

namespace game {

/// A body's pose: world metres and degrees (counter-clockwise, not wrapped, so a spinning wheel's angle
/// keeps growing).
struct GhostPose {
    Vec2 position;
    float angle = 0.0f;
    constexpr bool operator==(const GhostPose&) const = default;
};

/// One sample: run seconds, the frame body's pose and one pose per wheel in design order.
struct GhostFrame {
    float time = 0.0f;
    GhostPose frame;
    std::vector<GhostPose> wheels;
    bool operator==(const GhostFrame&) const = default;
};

struct GhostRun {
    /// Seconds between samples.
    float sampleInterval = 0.05f;
    /// The frame's beams in the frame body's own coordinates, and the wheels' sizes in design order.
    std::vector<BeamData> beams;
    std::vector<WheelSize> wheelSizes;
    /// Run seconds at which each checkpoint was passed, in order, and at which the run finished.
    std::vector<float> checkpointTimes;
    float finishTime = 0.0f;
    /// Rising times; each frame has one pose per entry of wheelSizes.
    std::vector<GhostFrame> frames;
    bool operator==(const GhostRun&) const = default;
};

} // namespace game
