// The sound switch, read every frame so a change in the settings acts at once, and the press ticks.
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

void SoundDirector::Update() {
    ApplySwitch();
}

void SoundDirector::OnGui() {
    // The switch itself is a button: a press that turns sound on ticks, one that turns it off is silent.
    ApplySwitch();
    const std::uint64_t presses = Host().gui->PressCount();
    if (presses != _presses && _on)
        SoundSynth::Installed(*Host().audio).Ui(UiSound::Button);
    _presses = presses;
}

void SoundDirector::ApplySwitch() {
    _on = S2Progress(Host().prefs).SoundEnabled();
    Host().audio->SetEnabled(_on);
}

} // namespace game
