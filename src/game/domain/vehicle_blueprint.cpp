// The prototype scene's standard vehicle.
#include "game/domain/vehicle_blueprint.hpp"

namespace game {

VehicleBlueprint VehicleBlueprint::CreateS0Standard() {
    VehicleBlueprint vehicle;
    vehicle.id = "s0-standard-two-wheel";
    vehicle.schemaVersion = 1;
    vehicle.beams = {
        BeamData({-1.35f, 0.0f}, {1.35f, 0.0f}),
        BeamData({-1.05f, 0.0f}, {0.0f, 0.55f}),
        BeamData({0.0f, 0.55f}, {1.05f, 0.0f}),
    };
    // The axles hang 0.38 m below the bottom beam.
    vehicle.wheels = {
        WheelData({-1.05f, -0.38f}, WheelSize::Large),
        WheelData({1.05f, -0.38f}, WheelSize::Large),
    };
    vehicle.engines = {EngineData({0.0f, 0.08f})};
    return vehicle;
}

} // namespace game
