// Back and background: what the run dock's back button and "← 选关" would do, and the pause a player
// expects when a call or another app takes the screen. A paused run stays paused until the player
// continues it.
#include "game/build/editor/editor_comfort.hpp"

#include "game/build/editor/s1_build_editor_controller.hpp"
#include "host/input/input.hpp"
#include "host/scene/game_object.hpp"

namespace game {

void EditorComfort::Start() {
    _editor = Object().GetComponent<S1BuildEditorController>();
}

void EditorComfort::Update() {
    // Most frames bring neither: the editor is not even looked up then.
    const host::Input& input = *Host().input;
    const bool focusLost = input.FocusLostThisFrame();
    const bool escape = input.KeyWentDown(host::Key::Escape);
    if (!focusLost && !escape)
        return;
    S1BuildEditorController* editor = _editor.Get();
    if (editor == nullptr)
        return;
    const TestRun& run = editor->Run();
    if (focusLost && run.IsSimulating() && !run.IsPaused() && !run.IsFinished())
        editor->TogglePause();
    if (!escape)
        return;
    if (!run.IsSimulating())
        editor->ReturnToLevels();
    else if (run.IsFinished() && run.Succeeded())
        editor->ReturnToLevels(); // the dock's "返回选关"
    else
        editor->EditAgain(); // the dock's "返回修改"
}

} // namespace game
