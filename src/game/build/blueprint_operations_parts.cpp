// Wheel and engine placement: parts sit on the nearest frame point, and wheels may not overlap.
#include "game/build/blueprint_operations.hpp"
#include "game/build/build_geometry.hpp"
#include "game/build/frame_snap.hpp"
#include "game/domain/blueprint_analysis.hpp"

namespace game {

bool BlueprintOperations::TrySnapToFrame(const EditableBlueprint& blueprint, Vec2 position, float radius,
                                         Vec2& snapped) {
    return FrameSnap(blueprint).Snap(position, radius, snapped);
}

// Uses the same search as placement and discards the point found. As the reach is strict, a
// tolerance of 0 is never met.
bool BlueprintOperations::IsAttached(const EditableBlueprint& blueprint, Vec2 position, float tolerance) {
    Vec2 ignored;
    return TrySnapToFrame(blueprint, position, tolerance, ignored);
}

float BlueprintOperations::WheelRadius(WheelSize size, const S0PrototypeConfig* config) {
    if (config != nullptr)
        return config->WheelRadius(size);
    return IsSmall(size) ? 0.45f : 0.75f;
}

// Compares centre distance with the sum of both radii less the allowance. Without a config, a
// small and a large wheel need 0.45 + 0.75 = 1.2 m: at 1.2 they touch and pass, at 1.19 the
// position is refused.
bool BlueprintOperations::IsWheelPositionValid(const EditableBlueprint& blueprint, Vec2 position,
                                               WheelSize size, const BuildRules& /*rules*/,
                                               const S0PrototypeConfig* config, int ignoredWheelIndex) {
    const float radius = WheelRadius(size, config);
    for (std::size_t i = 0; i < blueprint.wheels.size(); ++i) {
        // Skips the wheel being moved, which would otherwise collide with itself; -1 equals no
        // index, so every wheel is compared.
        if (static_cast<int>(i) == ignoredWheelIndex)
            continue;
        const EditableWheel& other = blueprint.wheels[i];
        if (Distance(position, other.position) <
            radius + WheelRadius(other.size, config) - BlueprintAnalysis::WheelOverlapAllowance) {
            return false;
        }
    }
    return true;
}

bool BlueprintOperations::CanPlaceWheel(const EditableBlueprint& blueprint, Vec2 position, WheelSize size,
                                        const BuildRules& rules, const S0PrototypeConfig* config) {
    return IsWheelPositionValid(blueprint, position, size, rules, config, -1);
}

// Judges all wheels at once, as MoveNode needs after shifting several. The radii come from
// WheelRadius, so this count and IsWheelPositionValid work with the same sizes.
int BlueprintOperations::CountWheelInterferences(const EditableBlueprint& blueprint,
                                                 const BuildRules& /*rules*/,
                                                 const S0PrototypeConfig* config) {
    return BlueprintAnalysis::CountWheelInterferences(blueprint.wheels, WheelRadius(WheelSize::Small, config),
                                                      WheelRadius(WheelSize::Large, config));
}

bool BlueprintOperations::AddWheel(EditableBlueprint& blueprint, Vec2 position, WheelSize size,
                                   const BuildRules& rules, const S0PrototypeConfig* config) {
    // One more wheel is about to be added, so a count equal to the limit already refuses.
    if (static_cast<long long>(blueprint.wheels.size()) >= rules.maxWheels)
        return false;
    Vec2 snapped;
    if (!TrySnapToFrame(blueprint, position, rules.snapRadius, snapped))
        return false;
    // Overlap is tested at the snapped point, where the wheel will sit; the requested position may
    // be free while that point is not.
    if (!IsWheelPositionValid(blueprint, snapped, size, rules, config, -1))
        return false;
    // The id is drawn only after every check has passed, so a refused placement uses none up.
    blueprint.wheels.push_back({blueprint.AllocateId(), snapped, size});
    return true;
}

// Follows the same order as AddWheel but has no overlap test, so an engine may share a frame point
// with a wheel or another engine.
bool BlueprintOperations::AddEngine(EditableBlueprint& blueprint, Vec2 position, const BuildRules& rules) {
    if (static_cast<long long>(blueprint.engines.size()) >= rules.maxEngines)
        return false;
    Vec2 snapped;
    if (!TrySnapToFrame(blueprint, position, rules.snapRadius, snapped))
        return false;
    blueprint.engines.push_back({blueprint.AllocateId(), snapped});
    return true;
}

} // namespace game
