// What the audio device plays: a generator of mono samples, called on the audio thread (or, when the
// game's sound is rendered to a file, on the game thread at the end of every frame).
#pragma once

#include <span>

namespace host {

class AudioSource {
public:
    virtual ~AudioSource() = default;

    /// Fills `out` with the next samples at AudioOut::SampleRate, each in -1..1. Runs on the audio
    /// thread: it must neither lock, allocate nor wait, and reads what the game thread set only through
    /// lock-free values.
    virtual void Render(std::span<float> out) noexcept = 0;
};

} // namespace host
