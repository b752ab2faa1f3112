// The sound switch, read at scene start and again in the GUI pass of any press (the switch is a button, so
// a change acts in the pass it is made without a store read every frame), and the press ticks.
#include "game/audio/sound_director.hpp"

#include "game/audio/sound_synth.hpp"
#include "game/flow/s2_progress.hpp"
#include "host/audio/audio_out.hpp"
#include "host/gui/gui.hpp"

namespace game {

void SoundDirector::Start() {
    SoundSynth::Installed(*Host().audio);
    _presses = Host().gui->PressCount();
    ApplySwitch();
}

void SoundDirector::OnGui() {
    const std::uint64_t presses = Host().gui->PressCount();
    if (presses == _presses)
        return;
    _presses = presses;
    // The switch itself is a button: a press that turns sound on ticks, one that turns it off is silent.
    ApplySwitch();
    if (_on)
        SoundSynth::Installed(*Host().audio).Ui(UiSound::Button);
}

void SoundDirector::ApplySwitch() {
    _on = S2Progress(Host().prefs).SoundEnabled();
    Host().audio->SetEnabled(_on);
}

} // namespace game
