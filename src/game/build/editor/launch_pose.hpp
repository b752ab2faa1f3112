// Where a launched car starts: centred on the course's start line with its lowest wheel just above the
// ground, wherever it was drawn on the canvas.
#pragma once

#include "game/domain/s0_prototype_config.hpp"
#include "game/domain/vec2.hpp"
#include "game/domain/vehicle_blueprint.hpp"

namespace game {

class LaunchPose {
public:
    /// Gap between the bottom of the lowest wheel (or the lowest point of a wheelless car) and y = 0.
    static constexpr float GroundClearance = 0.04f;

    /// The shift that centres the runtime design's points on x = 0 and lifts its bottom to the
    /// clearance; (0, 0) for a design without any point.
    static Vec2 Offset(const VehicleBlueprint& runtime, const S0PrototypeConfig& config);
    /// `runtime` with every beam end, wheel centre and engine moved by Offset.
    static VehicleBlueprint Apply(VehicleBlueprint runtime, const S0PrototypeConfig& config);
};

} // namespace game
