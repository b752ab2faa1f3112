// The SDL side of the audio device: float samples, one channel, the callback straight into the source.
#include "host/audio/audio_device.hpp"

#include <SDL.h>
#include <fstream>
#include <string>

namespace host {

namespace {

void Pull(void* userdata, Uint8* stream, int length) {
    // SDL asked for float samples and converts for the hardware itself; nothing here locks or allocates.
    auto* source = static_cast<AudioSource*>(userdata);
    source->Render({reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / sizeof(float)});
}

// Whether the kernel knows a sound card. Without one, ALSA's library prints a page of its own errors to
// standard error when SDL tries it, although the game only wants to go quietly silent.
bool KernelHasSoundCard() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    if (!std::getline(cards, first))
        return false;
    return first.find("no soundcards") == std::string::npos;
#else
    return true;
#endif
}

} // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(AudioSource& source, int sampleRate, std::string& why) {
    // The player's SDL_AUDIODRIVER is followed as given; otherwise ALSA is left out where it has no card,
    // and the sound servers (which may play elsewhere) are still tried.
    if (SDL_getenv("SDL_AUDIODRIVER") == nullptr && !KernelHasSoundCard())
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio,jack");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    // About 10 ms: short enough that a press and its tick feel as one.
    want.samples = 512;
    want.callback = Pull;
    want.userdata = &source;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    std::unique_ptr<AudioDevice> device(new AudioDevice(id, driver != nullptr ? driver : "unknown"));
    SDL_PauseAudioDevice(id, 0);
    return device;
}

AudioDevice::~AudioDevice() {
    // Closing waits for a callback in progress, so the source is free to go afterwards.
    SDL_CloseAudioDevice(_id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace host
