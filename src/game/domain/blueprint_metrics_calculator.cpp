// Mass, cost, power and centre of mass of a runtime design, summed part by part.
#include "game/domain/blueprint_metrics_calculator.hpp"

namespace game {

// Adds up mass, cost and mass-weighted position over the beams, wheels and engines, then divides
// the summed moment by the total mass to find the centre. Power depends only on the number of
// engines.
BlueprintMetrics BlueprintMetricsCalculator::Calculate(const VehicleBlueprint& blueprint,
                                                       const S0PrototypeConfig& config) {
    float mass = 0.0f;
    float cost = 0.0f;
    Vec2 moment{0.0f, 0.0f};
    for (const BeamData& beam : blueprint.beams) {
        const float length = beam.Length();
        const float m = length * config.beamLinearMass;
        mass += m;
        cost += length * config.beamCostPerUnit;
        // A beam from (0, 0) to (2, 0) with m = 3 has its midpoint at (1, 0) and adds (3, 0).
        moment += ((beam.a + beam.b) * 0.5f) * m;
    }
    for (const WheelData& wheel : blueprint.wheels) {
        const float m = config.WheelMass(wheel.size);
        moment += wheel.position * m;
        mass += m;
        cost += config.WheelCost(wheel.size);
    }
    for (const EngineData& engine : blueprint.engines) {
        moment += engine.position * config.engineMass;
        mass += config.engineMass;
        cost += config.engineCost;
    }
    // Guards the division: an empty design has mass 0 and gets the origin.
    const Vec2 centerOfMass = mass > 0.0f ? moment / mass : Vec2{0.0f, 0.0f};
    const float power = config.engineMaxPower * static_cast<float>(blueprint.engines.size());
    return BlueprintMetrics(mass, cost, power, centerOfMass);
}

} // namespace game
