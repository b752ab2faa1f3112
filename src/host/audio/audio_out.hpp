// The runtime's sound output: the game's one source, played on the device while the game wants sound,
// or rendered frame by frame into memory so what the game would have played can be written to a file.
#pragma once

#include "host/audio/audio_device.hpp"
#include "host/audio/audio_source.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class AudioOut {
public:
    static constexpr int SampleRate = 48000;

    /// Device: the system's output, opened only while sound is on. Render: never a device; every frame
    /// adds its length of samples to Captured() (silence while sound is off). Off: nothing is played or
    /// kept, as on a server.
    enum class Mode : std::uint8_t { Device, Render, Off };

    explicit AudioOut(Mode mode = Mode::Device) : _mode(mode) {}
    ~AudioOut();
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    /// Changes the mode; a device that is open closes first.
    void SetMode(Mode mode);
    Mode GetMode() const { return _mode; }

    /// The generator of everything the game plays, owned from now on; a device that is open is closed
    /// around the change, so the audio thread never sees a source that is going.
    void SetSource(std::unique_ptr<AudioSource> source);
    AudioSource* Source() const { return _source.get(); }

    /// Whether the game wants sound. On opens the device (Device mode); off closes it. A machine
    /// without an output stays silent: the reason goes to the note sink once, and the device is tried
    /// again only after sound was switched off and on.
    void SetEnabled(bool on);
    bool Enabled() const { return _enabled; }
    bool DeviceOpen() const { return _device != nullptr; }
    /// How many times a device was opened, for checking that sound off never opens one.
    int DeviceOpenCount() const { return _deviceOpens; }

    /// Where the one line about a missing device goes (the app's --verbose); null drops it.
    void SetNoteSink(std::function<void(std::string_view)> sink) { _notes = std::move(sink); }

    /// Browsers let a page play sound only after the player touched it. While waiting, sound that is
    /// switched on opens nothing until UserGesture() is called; native platforms never wait.
    void SetWaitForGesture(bool wait) { _waitForGesture = wait; }
    /// A press or key of the player's: the first lets a waiting output start.
    void UserGesture();

    /// The end of one frame `seconds` long: in Render mode, that much sound is produced and kept.
    void EndFrame(float seconds);
    /// The samples rendered so far (Render mode), at SampleRate.
    const std::vector<float>& Captured() const { return _captured; }

private:
    void OpenDevice();
    void CloseDevice() { _device.reset(); }

    Mode _mode;
    // The source outlives the device: members go in reverse order, the device first.
    std::unique_ptr<AudioSource> _source;
    std::unique_ptr<AudioDevice> _device;
    bool _enabled = false;
    bool _openFailed = false;
    bool _waitForGesture = false;
    bool _gestureSeen = false;
    int _deviceOpens = 0;
    double _pendingSamples = 0.0;
    std::vector<float> _captured;
    std::function<void(std::string_view)> _notes;
};

} // namespace host
