// The build editor's sounds: a tick for every part placed, a buzz for a refused edit, and the test run's
// engines and events; it reads the editor and its vehicle and changes neither.
#pragma once

#include "game/audio/run_sound_tracker.hpp"
#include "host/scene/component.hpp"
#include "host/scene/ref.hpp"

#include <cstddef>
#include <cstdint>

namespace game {

class S1BuildEditorController;
class SoundDirector;

class EditorSounds : public host::Component {
protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    host::Ref<S1BuildEditorController> _editor;
    host::Ref<SoundDirector> _director;
    RunSoundTracker _run;
    std::size_t _parts = 0;
    std::uint32_t _refusals = 0;
    bool _behind = false; // frames went by with the output off, unfollowed
};

} // namespace game
