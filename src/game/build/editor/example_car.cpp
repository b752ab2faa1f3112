// The example car, drawn step by step.
#include "game/build/editor/example_car.hpp"

#include "game/build/blueprint_operations.hpp"

namespace game {

bool ExampleCar::Build(EditableBlueprint& blueprint, const BuildRules& rules,
                       const S0PrototypeConfig& config) {
    BlueprintOperations::Clear(blueprint); // an empty design is as good a start as a cleared one
    bool all = true;
    // `&=` rather than `&&`: a refused step must not skip the ones after it.
    all &= BlueprintOperations::AddPolyline(blueprint, LowerBeam, rules);
    all &= BlueprintOperations::AddPolyline(blueprint, Roof, rules);
    all &= BlueprintOperations::AddWheel(blueprint, RearWheel, WheelSize::Small, rules, &config);
    all &= BlueprintOperations::AddWheel(blueprint, FrontWheel, WheelSize::Small, rules, &config);
    all &= BlueprintOperations::AddEngine(blueprint, Engine, rules);
    return all;
}

} // namespace game
