// Turns a runtime blueprint into a vehicle in the scene: one frame body, hinged wheel bodies, a drive.
#pragma once

#include "game/domain/s0_prototype_config.hpp"
#include "game/domain/vec2.hpp"
#include "game/domain/vehicle_blueprint.hpp"

#include <vector>

namespace host {
class Scene;
}

namespace game {

class VehicleRuntime;

/// Every beam and engine is a collider of the one frame body "MainBody"; every wheel is its own body
/// pinned to the frame by a free hinge. Masses are set explicitly from the configuration, never
/// derived from collider areas. Nothing is pooled: each call builds a new vehicle with new materials.
class PrototypeVehicleFactory {
public:
    /// Builds "Vehicle_<id>" at the scene root with its root at world `position`, and returns the runtime
    /// on it. The vehicle is simulated from the next physics step on; destroy the root to remove it.
    /// Call from scene set-up or per-frame code, never during a physics step.
    static VehicleRuntime& Create(host::Scene& scene, const VehicleBlueprint& blueprint,
                                  const S0PrototypeConfig& config, Vec2 position);

    /// Near-equal points (closer than 0.01 m) count as one frame node.
    static constexpr float NodeMergeDistanceSquared = 0.0001f;
    /// The engine block's collider size.
    static constexpr Vec2 EngineSize{0.62f, 0.46f};

private:
    static void AddUniqueNode(std::vector<Vec2>& nodes, Vec2 candidate);
};

} // namespace game
