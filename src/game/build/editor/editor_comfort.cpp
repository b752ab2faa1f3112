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
    S1BuildEditorController* editor = _editor.Get();
    if (editor == nullptr)
        return;
    const host::Input& input = *Host().input;
    const TestRun& run = editor->Run();
    if (input.FocusLostThisFrame() && run.IsSimulating() && !run.IsPaused() && !run.IsFinished())
        editor->TogglePause();
    if (!input.KeyWentDown(host::Key::Escape))
        return;
    if (!run.IsSimulating())
        editor->ReturnToLevels();
    else if (run.IsFinished() && run.Succeeded())
        editor->ReturnToLevels(); // the dock's "返回选关"
    else
        editor->EditAgain(); // the dock's "返回修改"
}

} // namespace game
