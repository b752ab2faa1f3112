// What the editor's HUD and drawer show about the design being edited: its metrics, its counts, the
// pre-launch check's problems and the check panel's three findings, worked out once per design.
#pragma once

#include "game/domain/blueprint_analysis.hpp"
#include "game/domain/blueprint_metrics.hpp"
#include "game/domain/build_rules.hpp"
#include "game/domain/editable_blueprint.hpp"
#include "game/domain/s0_prototype_config.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct DesignReadout {
    static constexpr float MountTolerance = BlueprintAnalysis::AttachTolerance;

    BlueprintMetrics metrics{0.0f, 0.0f, 0.0f, {}};
    std::vector<std::string> problems; ///< the pre-launch check's texts, empty when it may launch
    int beams = 0;
    int nodes = 0;
    int wheels = 0;
    int smallWheels = 0;
    int largeWheels = 0;
    int engines = 0;
    int disconnectedBeams = 0;
    int unmountedWheels = 0;
    int wheelInterferences = 0;
    int unmountedEngines = 0;

    static DesignReadout Of(const EditableBlueprint& design, const S0PrototypeConfig& config,
                            const BuildRules& rules);
};

} // namespace game
