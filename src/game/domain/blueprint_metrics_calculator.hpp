// Sums a runtime design's mass, cost and power and finds its centre of mass.
#pragma once

#include "game/domain/blueprint_metrics.hpp"
#include "game/domain/s0_prototype_config.hpp"
#include "game/domain/vehicle_blueprint.hpp"

namespace game {

class BlueprintMetricsCalculator {
public:
    /// Beams are thin lines with their mass at their midpoint; nodes weigh and cost nothing. Accumulates in
    /// 32-bit floats in list order (beams, wheels, engines), so equal designs give bit-equal results.
    static BlueprintMetrics Calculate(const VehicleBlueprint& blueprint, const S0PrototypeConfig& config);
};

} // namespace game
