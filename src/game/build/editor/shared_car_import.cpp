// The shared car's way in: one import through the controller, refused with the import's own message
// when the code is not a good car for this level, so a bad link never costs the player's design.
#include "game/build/editor/shared_car_import.hpp"

#include "game/build/editor/s1_build_editor_controller.hpp"
#include "game/flow/s2_session.hpp"
#include "host/scene/game_object.hpp"

namespace game {

void SharedCarImport::Start() {
    _editor = Object().GetComponent<S1BuildEditorController>();
    _code = S2Session(Host().session).TakeSharedCar();
    // Without a car to bring in there is nothing to do in any frame.
    if (!_code)
        SetEnabled(false);
}

void SharedCarImport::Update() {
    S1BuildEditorController* editor = _editor.Get();
    if (!_code || editor == nullptr)
        return;
    // The friend's car takes the place of a design carried over from the level before; the player's own
    // design of this level stays one undo step away.
    if (editor->Session().AwaitingInheritanceChoice())
        editor->ClearInheritedBlueprint();
    editor->ImportDesign(*_code);
    _code.reset();
    SetEnabled(false);
}

} // namespace game
