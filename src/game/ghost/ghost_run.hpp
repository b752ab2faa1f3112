// The ghost of a run: the frame's and the wheels' poses sampled at a fixed rate, the times the run passed
// its checkpoints and finished, and the car's outline, enough to draw the run again beside a new one.
#pragma once

#include "game/domain/vehicle_blueprint.hpp"
#include "game/domain/wheel_size.hpp"
#include "game/ghost/ghost_pose.hpp"
#include "game/ghost/ghost_wheel_poses.hpp"

#include <cstdint>
#include <vector>

namespace game {

/// One sample: run seconds, the frame body's pose and one pose per wheel in design order.
struct GhostFrame {
    float time = 0.0f;
    GhostPose frame;
    GhostWheelPoses wheels;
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
