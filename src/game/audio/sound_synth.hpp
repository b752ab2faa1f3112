// The game's sound, made in code: engine hum voices that follow the drive, and short event sounds
// (landing thump, checkpoint chime, finish fanfare, failure tone, interface ticks), mixed under a limiter.
#pragma once

#include "game/audio/audio_cues.hpp"
#include "host/audio/audio_source.hpp"

#include <array>
#include <atomic>
#include <cstdint>

namespace host {
class AudioOut;
}

namespace game {

/// The game thread calls the cues; the audio thread calls Render. They meet only in atomics: the
/// engines' targets, and a fixed ring of events the game writes and the renderer reads. Every change
/// is smoothed or enveloped in the renderer, so nothing starts or stops with a click.
class SoundSynth final : public host::AudioSource, public AudioCues {
public:
    static constexpr int MaxEngineVoices = 4;
    static constexpr int SampleRate = 48000;

    /// The synthesiser the output plays, installed on first use.
    static SoundSynth& Installed(host::AudioOut& out);

    // Engine hum: the fundamental in Hz and the loudness of one voice of `count`.
    static float EnginePitch(float power, float wheelSpeed, int voice);
    static float EngineLevel(float power, int count);

    void SetEngines(int count, float power, float wheelSpeed) override;
    void Impact(float speed) override;
    void Checkpoint(int index) override;
    void Finish(int stars) override;
    void Failure() override;
    void Ui(UiSound sound) override;

    void Render(std::span<float> out) noexcept override;

private:
    enum class Shape : std::uint8_t { Sine, Bell, Buzz, Thump };
    struct Event {
        Shape shape = Shape::Sine;
        float frequency = 0.0f; // Hz at the start
        float glide = 1.0f;     // frequency factor per second
        float level = 0.0f;     // peak
        float attack = 0.005f;  // seconds
        float decay = 0.1f;     // seconds to fall to 1/e after the attack
        float length = 0.2f;    // seconds until the voice is free
        float delay = 0.0f;     // seconds before it starts
    };
    struct Voice {
        Event event;
        bool active = false;
        double phase = 0.0;
        float frequency = 0.0f;
        float glideStep = 1.0f;
        float lowpass = 0.0f;
        std::int32_t age = -1; // samples since the start; negative while delayed
        std::int32_t end = 0;
    };
    struct EngineState {
        double phase = 0.0;
        float pitch = 0.0f;
        float level = 0.0f;
    };

    void Push(const Event& event);
    void StartPending() noexcept;
    float RenderVoice(Voice& voice) noexcept;
    float RenderEngine(int index) noexcept;
    static float Limit(float x) noexcept;
    /// The one-pole step that follows a target with this time constant, per sample.
    static float Smoothing(float seconds);

    // How fast the engines follow the drive: quick enough to feel direct, slow enough never to step.
    const float _pitchSmoothing = Smoothing(0.05f);
    const float _levelSmoothing = Smoothing(0.04f);

    // Game thread to audio thread.
    std::array<std::atomic<float>, MaxEngineVoices> _enginePitch{};
    std::array<std::atomic<float>, MaxEngineVoices> _engineLevel{};
    static constexpr std::uint32_t RingSize = 64;
    std::array<Event, RingSize> _ring{};
    std::atomic<std::uint32_t> _ringWrite{0}; // written by the game thread only
    std::atomic<std::uint32_t> _ringRead{0};  // written by the audio thread only

    // Audio thread only.
    std::array<EngineState, MaxEngineVoices> _engines{};
    std::array<Voice, 16> _voices{};
    std::uint32_t _noise = 0x9E3779B9u;
};

} // namespace game
