// Copying a design through its text, and its runtime form.
#include "game/domain/editable_blueprint.hpp"

#include "game/domain/blueprint_json.hpp"

#include <cassert>

namespace game {

EditableBlueprint EditableBlueprint::Clone() const {
    EditableBlueprint copy;
    std::string error;
    if (!BlueprintJson::ReadFields(BlueprintJson::Write(*this), copy, error)) {
        // Only a design no edit can make gets here (say a NaN coordinate, written as null); a copy of
        // the members is still exact, and a clone must never fail.
        return *this;
    }
    return copy;
}

VehicleBlueprint EditableBlueprint::ToRuntime() const {
    // Looking from the back lets a later node win over an earlier one with the same id.
    auto position = [this](std::int32_t nodeId) {
        for (auto node = nodes.rbegin(); node != nodes.rend(); ++node)
            if (node->id == nodeId)
                return node->position;
        assert(false && "a beam names a missing node");
        return Vec2{};
    };

    VehicleBlueprint runtime;
    runtime.id = id;
    runtime.schemaVersion = schemaVersion;
    runtime.beams.reserve(beams.size());
    for (const EditableBeam& beam : beams)
        runtime.beams.emplace_back(position(beam.nodeA), position(beam.nodeB));
    runtime.wheels.reserve(wheels.size());
    for (const EditableWheel& wheel : wheels)
        runtime.wheels.emplace_back(wheel.position, wheel.size);
    runtime.engines.reserve(engines.size());
    for (const EditableEngine& engine : engines)
        runtime.engines.emplace_back(engine.position);
    return runtime;
}

} // namespace game
