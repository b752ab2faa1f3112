// The editor's manners towards the player's device: Escape (or a phone's back gesture) is the screen's
// own back button, and a running test pauses when the game goes to the background.
#pragma once

#include "host/scene/component.hpp"
#include "host/scene/ref.hpp"

namespace game {

class S1BuildEditorController;

/// Sits beside the editor controller and only calls its public operations, as the HUD's buttons do.
class EditorComfort : public host::Component {
protected:
    void Start() override;
    void Update() override;

private:
    host::Ref<S1BuildEditorController> _editor;
};

} // namespace game
