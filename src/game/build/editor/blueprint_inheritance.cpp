// Not starting from an empty canvas: the carry-over card's two choices and the example car.
#include "game/build/blueprint_operations.hpp"
#include "game/build/editor/example_car.hpp"
#include "game/build/editor/inheritance_choice.hpp"
#include "game/build/editor/s1_build_editor_controller.hpp"
#include "game/flow/s2_progress.hpp"

#include <utility>

namespace game {

void S1BuildEditorController::KeepInheritedBlueprint() {
    _awaitingInheritanceChoice = false;
    _message = InheritanceChoice::KeptText(_level.id);
    // The player chose the carried design over an own one that could not be read: that text is set
    // aside and the carried design stored in its place.
    if (std::exchange(_keepUnreadableStoredDesign, false))
        S2Progress::SetAsideBlueprint(_level.id);
    // With the card closed this stores the carried design as this level's own.
    RefreshView();
}

void S1BuildEditorController::ClearInheritedBlueprint() {
    // One undo step back to the carried design; the flag is still set, so this refresh stores nothing.
    Execute([](EditableBlueprint& blueprint) { return BlueprintOperations::Clear(blueprint); }, "", "");
    _awaitingInheritanceChoice = false;
    _message = InheritanceChoice::ClearedText;
    RefreshView();
}

void S1BuildEditorController::LoadExampleCar() {
    const BuildRules& buildRules = rules;
    const S0PrototypeConfig& prototypeConfig = config;
    Execute(
        [&](EditableBlueprint& blueprint) {
            return ExampleCar::Build(blueprint, buildRules, prototypeConfig);
        },
        ExampleCar::LoadedText, ExampleCar::RefusedText);
}

} // namespace game
