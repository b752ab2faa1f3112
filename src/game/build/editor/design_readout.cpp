// The design's readout for the HUD and the drawer, and its cache.
#include "game/build/editor/design_readout.hpp"

#include "game/build/blueprint_operations.hpp"
#include "game/build/frame_snap.hpp"
#include "game/domain/blueprint_metrics_calculator.hpp"
#include "game/domain/preflight_validator.hpp"

namespace game {

namespace {

// Gathers in one pass everything the HUD, the drawer and the milestones ask about a design. Each
// wheel and engine is tested against the same frame lookup, and a part counts as mounted when a
// snap point lies within the tolerance. The snapped position itself is not used.
bool Mounted(const FrameSnap& frame, Vec2 position) {
    Vec2 snapped;
    return frame.Snap(position, DesignReadout::MountTolerance, snapped);
}

} // namespace

DesignReadout DesignReadout::Of(const EditableBlueprint& design, const S0PrototypeConfig& config,
                                const BuildRules& rules) {
    DesignReadout r;
    r.metrics = BlueprintMetricsCalculator::Calculate(design.ToRuntime(), config);
    // The overlap count comes back through the last argument, so the wheels are not checked again
    // for it.
    r.problems = PreflightValidator::Validate(design, config, rules, r.wheelInterferences);
    r.beams = static_cast<int>(design.beams.size());
    r.nodes = static_cast<int>(design.nodes.size());
    r.wheels = static_cast<int>(design.wheels.size());
    const FrameSnap frame = FrameSnap::ForManyPoints(design);
    for (const EditableWheel& wheel : design.wheels) {
        if (wheel.size == WheelSize::Small)
            ++r.smallWheels;
        if (!Mounted(frame, wheel.position))
            ++r.unmountedWheels;
    }
    // Any wheel that is not small counts as large: 5 wheels with 2 small give 3 large.
    r.largeWheels = r.wheels - r.smallWheels;
    r.engines = static_cast<int>(design.engines.size());
    for (const EditableEngine& engine : design.engines)
        if (!Mounted(frame, engine.position))
            ++r.unmountedEngines;
    r.disconnectedBeams = static_cast<int>(BlueprintOperations::DisconnectedBeamIds(design).size());
    return r;
}

} // namespace game
