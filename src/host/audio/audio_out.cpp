// Opening and closing the device as the game's wish and the mode change, and the frame-timed render.
#include "host/audio/audio_out.hpp"

#include <cmath>

namespace host {

AudioOut::~AudioOut() {
    CloseDevice();
}

void AudioOut::SetMode(Mode mode) {
    if (mode == _mode)
        return;
    CloseDevice();
    _mode = mode;
    _openFailed = false;
    if (_enabled)
        OpenDevice();
}

void AudioOut::SetSource(std::unique_ptr<AudioSource> source) {
    CloseDevice();
    _source = std::move(source);
    // Sound switched on before there was anything to play starts now.
    if (_enabled)
        OpenDevice();
}

void AudioOut::SetEnabled(bool on) {
    if (on == _enabled)
        return;
    _enabled = on;
    if (on) {
        OpenDevice();
    } else {
        CloseDevice();
        _openFailed = false;
    }
}

void AudioOut::UserGesture() {
    if (_gestureSeen)
        return;
    _gestureSeen = true;
    if (_enabled)
        OpenDevice();
}

void AudioOut::OpenDevice() {
    if (_mode != Mode::Device || _device || _openFailed || _source == nullptr)
        return;
    if (_waitForGesture && !_gestureSeen)
        return;
    std::string why;
    _device = AudioDevice::Open(*_source, SampleRate, why);
    if (_device) {
        ++_deviceOpens;
        return;
    }
    // Not an error: servers and CI machines have no output, and the game simply plays silent there.
    _openFailed = true;
    if (_notes)
        _notes("no audio output (" + why + "); the game runs silent");
}

void AudioOut::EndFrame(float seconds) {
    if (_mode != Mode::Render || !(seconds > 0.0f))
        return;
    _pendingSamples += static_cast<double>(seconds) * SampleRate;
    const auto count = static_cast<std::size_t>(std::floor(_pendingSamples));
    _pendingSamples -= static_cast<double>(count);
    const std::size_t start = _captured.size();
    _captured.resize(start + count, 0.0f);
    if (_enabled && _source != nullptr && count > 0)
        _source->Render({_captured.data() + start, count});
}

} // namespace host
