// Keeps the sound output in line with the player's sound switch and ticks for every button press; one
// on each scene's controller object, added after the controller so it hears the presses of the same pass.
#pragma once

#include "host/scene/component.hpp"

#include <cstdint>

namespace game {

class SoundSynth;

class SoundDirector : public host::Component {
public:
    /// Whether sound is on this frame; cues are sent only then.
    bool SoundOn() const { return _on; }

protected:
    void Start() override;
    void OnGui() override;

private:
    void ApplySwitch();

    bool _on = false;
    std::uint64_t _presses = 0;
};

} // namespace game
