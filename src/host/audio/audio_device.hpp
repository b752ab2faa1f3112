// An open SDL audio device that pulls its samples from one source on SDL's audio thread.
#pragma once

#include "host/audio/audio_source.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace host {

class AudioDevice {
public:
    /// Opens the system's default output, mono at `sampleRate`, and starts it playing `source`, which
    /// must outlive the device. Null with `why` set when the machine has no usable output.
    static std::unique_ptr<AudioDevice> Open(AudioSource& source, int sampleRate, std::string& why);
    /// Stops the device; once it returns the source is called no more.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// The driver SDL chose (pulseaudio, alsa, dummy ...).
    const std::string& Driver() const { return _driver; }

private:
    AudioDevice(std::uint32_t id, std::string driver) : _id(id), _driver(std::move(driver)) {}

    std::uint32_t _id;
    std::string _driver;
};

} // namespace host
