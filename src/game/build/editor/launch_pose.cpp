// The launch copy's start pose.
#include "game/build/editor/launch_pose.hpp"

#include <algorithm>
#include <limits>

namespace game {

// Moves a launch design from wherever it lies to the start pose. Offset measures the points and
// returns one shift; Apply adds that shift to every point, so the car's shape stays unchanged.
// Both take the runtime design, and the config supplies the wheel radii.
Vec2 LaunchPose::Offset(const VehicleBlueprint& runtime, const S0PrototypeConfig& config) {
    float minX = std::numeric_limits<float>::infinity();
    float maxX = -std::numeric_limits<float>::infinity();
    float minY = std::numeric_limits<float>::infinity();
    bool any = false;
    const auto include = [&](Vec2 p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        any = true;
    };
    for (const BeamData& beam : runtime.beams) {
        include(beam.a);
        include(beam.b);
    }
    for (const WheelData& wheel : runtime.wheels)
        include(wheel.position);
    for (const EngineData& engine : runtime.engines)
        include(engine.position);
    // Without this exit the infinities above would reach the arithmetic below.
    if (!any)
        return {};

    float bottom = minY;
    // Once there are wheels, they alone set the bottom, by rim rather than centre.
    if (!runtime.wheels.empty()) {
        bottom = std::numeric_limits<float>::infinity();
        for (const WheelData& wheel : runtime.wheels)
            bottom = std::min(bottom, wheel.position.y - config.WheelRadius(wheel.size));
    }
    // Points from x = 2 to 6 and a lowest rim at y = 0.7 give (-4, -0.66).
    return {-(minX + maxX) / 2.0f, GroundClearance - bottom};
}

VehicleBlueprint LaunchPose::Apply(VehicleBlueprint runtime, const S0PrototypeConfig& config) {
    // Measured before the loops, while the points are still unmoved.
    const Vec2 offset = Offset(runtime, config);
    for (BeamData& beam : runtime.beams) {
        beam.a += offset;
        beam.b += offset;
    }
    for (WheelData& wheel : runtime.wheels)
        wheel.position += offset;
    for (EngineData& engine : runtime.engines)
        engine.position += offset;
    return runtime;
}

} // namespace game
