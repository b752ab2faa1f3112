// The synthesiser's voices and its mix. Levels are chosen so the usual sums stay below the limiter's
// knee; the limiter only rounds off rare pile-ups, and no sample ever reaches full scale.
#include "game/audio/sound_synth.hpp"

#include "host/audio/audio_out.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <typeinfo>

namespace game {

namespace {

constexpr double TwoPi = 6.283185307179586;
constexpr float Rate = static_cast<float>(SoundSynth::SampleRate);
// Every voice fades out over its last few milliseconds instead of stopping dead.
constexpr float EndFadeSeconds = 0.01f;
constexpr float LimiterKnee = 0.7f;

float Sine(double phase) {
    return static_cast<float>(std::sin(TwoPi * phase));
}

} // namespace

float SoundSynth::Smoothing(float seconds) {
    return 1.0f - std::exp(-1.0f / (seconds * Rate));
}

SoundSynth& SoundSynth::Installed(host::AudioOut& out) {
    // Asked every frame: the exact type is a pointer comparison, where a cast searches the bases.
    host::AudioSource* source = out.Source();
    if (source != nullptr && typeid(*source) == typeid(SoundSynth))
        return static_cast<SoundSynth&>(*source);
    auto synth = std::make_unique<SoundSynth>();
    SoundSynth& result = *synth;
    out.SetSource(std::move(synth));
    return result;
}

float SoundSynth::EnginePitch(float power, float wheelSpeed, int voice) {
    const float base =
        58.0f + 11.0f * std::clamp(wheelSpeed, 0.0f, 20.0f) + 24.0f * std::clamp(power, 0.0f, 1.0f);
    // Engines of one car are a little apart, so two of them beat gently instead of sounding as one.
    return base * (1.0f + 0.012f * static_cast<float>(voice));
}

float SoundSynth::EngineLevel(float power, int count) {
    if (count <= 0)
        return 0.0f;
    return (0.06f + 0.10f * std::clamp(power, 0.0f, 1.0f)) / std::sqrt(static_cast<float>(count));
}

void SoundSynth::SetEngines(int count, float power, float wheelSpeed) {
    count = std::clamp(count, 0, MaxEngineVoices);
    for (int i = 0; i < MaxEngineVoices; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (i < count)
            _enginePitch[index].store(EnginePitch(power, wheelSpeed, i), std::memory_order_relaxed);
        _engineLevel[index].store(i < count ? EngineLevel(power, count) : 0.0f, std::memory_order_relaxed);
    }
}

void SoundSynth::Impact(float speed) {
    const float strength = std::clamp((speed - 1.0f) / 6.0f, 0.0f, 1.0f);
    Push({Shape::Thump, 95.0f, 0.3f, 0.12f + 0.23f * strength, 0.002f, 0.09f, 0.4f, 0.0f});
}

void SoundSynth::Checkpoint(int index) {
    // Each checkpoint rings a whole tone above the one before, up to the fourth.
    const float step = static_cast<float>(std::clamp(index, 0, 3)) * 2.0f / 12.0f;
    Push({Shape::Bell, 880.0f * std::exp2(step), 1.0f, 0.2f, 0.003f, 0.35f, 1.2f, 0.0f});
}

void SoundSynth::Finish(int stars) {
    static constexpr std::array<float, 3> Notes{523.25f, 659.25f, 783.99f}; // C5 E5 G5
    const int count = std::clamp(stars, 1, 3);
    for (int i = 0; i < count; ++i)
        Push({Shape::Bell, Notes[static_cast<std::size_t>(i)], 1.0f, 0.2f, 0.004f, 0.4f, 1.4f,
              0.18f * static_cast<float>(i)});
}

void SoundSynth::Failure() {
    Push({Shape::Buzz, 147.0f, 0.6f, 0.2f, 0.02f, 0.5f, 1.4f, 0.0f});
}

void SoundSynth::Ui(UiSound sound) {
    switch (sound) {
    case UiSound::Place:
        Push({Shape::Sine, 740.0f, 1.0f, 0.1f, 0.002f, 0.03f, 0.12f, 0.0f});
        break;
    case UiSound::Refusal:
        Push({Shape::Buzz, 196.0f, 1.0f, 0.1f, 0.004f, 0.06f, 0.18f, 0.0f});
        Push({Shape::Buzz, 185.0f, 1.0f, 0.1f, 0.004f, 0.06f, 0.18f, 0.11f});
        break;
    case UiSound::Button:
        Push({Shape::Sine, 1318.5f, 1.0f, 0.07f, 0.001f, 0.015f, 0.06f, 0.0f});
        break;
    }
}

void SoundSynth::Push(const Event& event) {
    const std::uint32_t write = _ringWrite.load(std::memory_order_relaxed);
    // A full ring drops the sound rather than wait for the audio thread.
    if (write - _ringRead.load(std::memory_order_acquire) >= RingSize)
        return;
    _ring[write % RingSize] = event;
    _ringWrite.store(write + 1, std::memory_order_release);
}

void SoundSynth::StartPending() noexcept {
    std::uint32_t read = _ringRead.load(std::memory_order_relaxed);
    const std::uint32_t write = _ringWrite.load(std::memory_order_acquire);
    for (; read != write; ++read) {
        const Event& event = _ring[read % RingSize];
        // A free voice, else the oldest one gives way.
        Voice* chosen = &_voices[0];
        for (Voice& voice : _voices) {
            if (!voice.active) {
                chosen = &voice;
                break;
            }
            if (voice.age > chosen->age)
                chosen = &voice;
        }
        chosen->event = event;
        chosen->active = true;
        chosen->phase = 0.0;
        chosen->frequency = event.frequency;
        chosen->lowpass = 0.0f;
        chosen->glideStep = std::pow(event.glide, 1.0f / Rate);
        chosen->age = -static_cast<std::int32_t>(event.delay * Rate);
        chosen->end = static_cast<std::int32_t>(event.length * Rate);
    }
    _ringRead.store(read, std::memory_order_release);
}

float SoundSynth::RenderVoice(Voice& voice) noexcept {
    if (!voice.active)
        return 0.0f;
    const std::int32_t age = voice.age++;
    if (age < 0)
        return 0.0f;
    if (age >= voice.end) {
        voice.active = false;
        return 0.0f;
    }
    const Event& e = voice.event;
    const float t = static_cast<float>(age) / Rate;
    float envelope = t < e.attack ? t / e.attack : std::exp(-(t - e.attack) / e.decay);
    envelope *= std::min(1.0f, static_cast<float>(voice.end - age) / (EndFadeSeconds * Rate));

    const double phase = voice.phase;
    float wave = 0.0f;
    switch (e.shape) {
    case Shape::Sine:
        wave = Sine(phase);
        break;
    case Shape::Bell:
        // A bell's partials are not whole multiples; the upper ones fade first.
        wave = (Sine(phase) + 0.35f * Sine(phase * 2.76) * envelope + 0.15f * Sine(phase * 5.4) * envelope) /
               1.5f;
        break;
    case Shape::Buzz:
        wave = (Sine(phase) + 0.33f * Sine(phase * 3.0) + 0.2f * Sine(phase * 5.0)) / 1.53f;
        break;
    case Shape::Thump: {
        _noise = _noise * 1664525u + 1013904223u;
        const float white = static_cast<float>(_noise >> 8) / 8388608.0f - 1.0f;
        voice.lowpass += 0.08f * (white - voice.lowpass);
        wave = 0.75f * Sine(phase) + 1.2f * voice.lowpass;
        break;
    }
    }
    voice.phase += static_cast<double>(voice.frequency) / SampleRate;
    voice.phase -= std::floor(voice.phase);
    voice.frequency *= voice.glideStep;
    return wave * envelope * e.level;
}

float SoundSynth::RenderEngine(int index) noexcept {
    EngineState& engine = _engines[static_cast<std::size_t>(index)];
    const float targetPitch = _enginePitch[static_cast<std::size_t>(index)].load(std::memory_order_relaxed);
    const float targetLevel = _engineLevel[static_cast<std::size_t>(index)].load(std::memory_order_relaxed);
    // A voice coming out of silence starts at its pitch instead of sliding up from wherever it was.
    if (engine.level < 1e-4f)
        engine.pitch = targetPitch;
    engine.pitch += (targetPitch - engine.pitch) * _pitchSmoothing;
    engine.level += (targetLevel - engine.level) * _levelSmoothing;
    // Far below hearing (-100 dB), a fading voice is let go.
    if (engine.level < 1e-5f && targetLevel == 0.0f) {
        engine.level = 0.0f;
        return 0.0f;
    }
    const double phase = engine.phase;
    const float wave = (Sine(phase) + 0.35f * Sine(phase * 2.0) + 0.15f * Sine(phase * 3.0)) / 1.5f;
    engine.phase += static_cast<double>(engine.pitch) / SampleRate;
    engine.phase -= std::floor(engine.phase);
    return wave * engine.level;
}

float SoundSynth::Limit(float x) noexcept {
    const float magnitude = std::fabs(x);
    if (magnitude <= LimiterKnee)
        return x;
    const float room = 1.0f - LimiterKnee;
    // Above the knee the curve bends towards full scale and never reaches it.
    const float bent = LimiterKnee + room * 0.98f * std::tanh((magnitude - LimiterKnee) / room);
    return std::copysign(bent, x);
}

void SoundSynth::Render(std::span<float> out) noexcept {
    StartPending();
    for (float& sample : out) {
        float mix = 0.0f;
        for (int i = 0; i < MaxEngineVoices; ++i)
            mix += RenderEngine(i);
        for (Voice& voice : _voices)
            mix += RenderVoice(voice);
        sample = std::isfinite(mix) ? Limit(mix) : 0.0f;
    }
}

} // namespace game
