// The synthesiser rendered offline: the engine's pitch where its formula puts it and rising with speed,
// every sound finite, inside its level band and below full scale, no clicks, the same samples every time.
#include "game/audio/sound_synth.hpp"
#include "host/audio/audio_out.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <thread>
#include <vector>

namespace game {
namespace {

constexpr int Rate = SoundSynth::SampleRate;

/// Renders in frames of 800 samples, as the game does at 60 frames a second.
std::vector<float> Render(SoundSynth& synth, float seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * Rate));
    // The last block takes what is left. At 48000 samples a second, half a second is 24000
    // samples, or 30 full blocks; a length that is no multiple of 800 ends in a shorter one.
    for (std::size_t at = 0; at < out.size(); at += 800)
        synth.Render({out.data() + at, std::min<std::size_t>(800, out.size() - at)});
    return out;
}

/// The strongest bin between 30 Hz and 1 kHz of the last `n` samples, Hann-windowed.
int PeakBin(const std::vector<float>& samples, int n) {
    // Needs at least n samples, or the unsigned subtraction wraps. Taking the end leaves out the
    // sound's onset: of 24000 samples, the 8192 from index 15808 on are read.
    const std::size_t start = samples.size() - static_cast<std::size_t>(n);
    int best = 0;
    double bestPower = -1.0;
    // Works out one Fourier bin at a time, as just this range is wanted. With n = 8192 the integer
    // division gives bins 5 to 170, about 29 to 996 Hz.
    for (int bin = 30 * n / Rate; bin <= 1000 * n / Rate; ++bin) {
        double re = 0.0, im = 0.0;
        for (int i = 0; i < n; ++i) {
            // The window falls to zero at both ends, so a tone between two bins spreads less into
            // distant ones.
            const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (n - 1));
            const double angle = 2.0 * std::numbers::pi * bin * i / n;
            const double s = samples[start + static_cast<std::size_t>(i)] * window;
            re += s * std::cos(angle);
            im -= s * std::sin(angle);
        }
        // A tie keeps the lower bin; since bestPower starts below zero, silence gives the first
        // bin of the range.
        if (re * re + im * im > bestPower) {
            bestPower = re * re + im * im;
            best = bin;
        }
    }
    return best;
}

// std::max keeps the old peak when the sample is NaN, so a NaN does not show here; the tests that
// must rule it out check std::isfinite separately.
float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (const float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

float Rms(const std::vector<float>& samples) {
    double sum = 0.0;
    for (const float s : samples)
        sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

float LargestStep(const std::vector<float>& samples) {
    float step = 0.0f;
    for (std::size_t i = 1; i < samples.size(); ++i)
        step = std::max(step, std::fabs(samples[i] - samples[i - 1]));
    return step;
}

TEST(SoundSynth, EnginePitchSitsOnItsFormulaAndRisesWithSpeed) {
    constexpr int N = 8192; // bins of 5.9 Hz
    struct Case {
        float power, speed;
    };
    // Speeds go up from row to row while power varies, so the rise check further down can compare
    // a row with the one before.
    const Case cases[] = {{0.0f, 0.0f}, {1.0f, 0.5f}, {0.6f, 2.0f}, {0.3f, 4.0f}, {0.0f, 6.0f}, {0.0f, 9.0f}};
    int lastBin = -1;
    for (const Case& c : cases) {
        SoundSynth synth;
        synth.SetEngines(1, c.power, c.speed);
        const std::vector<float> samples = Render(synth, 0.5f);
        const float expected = SoundSynth::EnginePitch(c.power, c.speed, 0);
        // Rounded to the nearest bin: 100 Hz would be 17.07, so bin 17. The tolerance of one bin
        // below is about 5.9 Hz.
        const int expectedBin = static_cast<int>(std::lround(expected * N / Rate));
        const int bin = PeakBin(samples, N);
        EXPECT_LE(std::abs(bin - expectedBin), 1)
            << "power " << c.power << " speed " << c.speed << ": expected " << expected << " Hz (bin "
            << expectedBin << "), peak at bin " << bin << " (" << bin * Rate / N << " Hz)";
        // The rows at 0 and 0.5 are exempt; from 2.0 on the bin must beat the previous row's,
        // which lastBin holds even for exempt rows.
        EXPECT_TRUE(c.speed <= 0.5f || bin > lastBin) << "speed " << c.speed << ": pitch did not rise";
        lastBin = bin;
    }
}

TEST(SoundSynth, EverySoundIsFiniteInsideItsBandAndBelowFullScale) {
    struct Case {
        const char* name;
        std::function<void(SoundSynth&)> cue;
        float minPeak, maxPeak;
    };
    // The lower bound catches a cue that makes no sound, the upper one a cue that is too loud. The
    // last row sends many cues together, so that their sum is held below full scale too.
    const std::vector<Case> cases = {
        {"idle engine", [](SoundSynth& s) { s.SetEngines(1, 0.0f, 0.0f); }, 0.03f, 0.12f},
        {"full engines", [](SoundSynth& s) { s.SetEngines(4, 1.0f, 8.0f); }, 0.1f, 0.5f},
        {"soft landing", [](SoundSynth& s) { s.Impact(2.0f); }, 0.05f, 0.3f},
        {"hard landing", [](SoundSynth& s) { s.Impact(30.0f); }, 0.2f, 0.6f},
        {"checkpoint", [](SoundSynth& s) { s.Checkpoint(0); }, 0.1f, 0.35f},
        {"fanfare", [](SoundSynth& s) { s.Finish(3); }, 0.1f, 0.5f},
        {"failure", [](SoundSynth& s) { s.Failure(); }, 0.1f, 0.35f},
        {"place", [](SoundSynth& s) { s.Ui(UiSound::Place); }, 0.04f, 0.15f},
        {"refusal", [](SoundSynth& s) { s.Ui(UiSound::Refusal); }, 0.04f, 0.15f},
        {"button", [](SoundSynth& s) { s.Ui(UiSound::Button); }, 0.03f, 0.1f},
        {"everything at once",
         [](SoundSynth& s) {
             s.SetEngines(4, 1.0f, 12.0f);
             s.Impact(30.0f);
             s.Checkpoint(3);
             s.Finish(3);
             s.Failure();
             s.Ui(UiSound::Place);
             s.Ui(UiSound::Refusal);
             s.Ui(UiSound::Button);
         },
         0.3f, 0.99f},
    };
    for (const Case& c : cases) {
        SoundSynth synth;
        c.cue(synth);
        const std::vector<float> samples = Render(synth, 2.0f);
        EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float s) { return std::isfinite(s); }))
            << c.name;
        const float peak = Peak(samples);
        EXPECT_GE(peak, c.minPeak) << c.name;
        EXPECT_LE(peak, c.maxPeak) << c.name;
        EXPECT_LT(peak, 1.0f) << c.name;
    }
}

TEST(SoundSynth, EventsEndAndTheEnginesStopWithoutAClick) {
    SoundSynth synth;
    synth.SetEngines(2, 0.2f, 1.0f);
    std::vector<float> all = Render(synth, 0.3f);
    // Sudden changes of the drive, as a landing or a restart makes them.
    synth.SetEngines(2, 1.0f, 9.0f);
    const std::vector<float> jump = Render(synth, 0.3f);
    synth.SetEngines(0, 0.0f, 0.0f);
    const std::vector<float> stop = Render(synth, 0.6f);
    // The three renders come from one synth and are joined, so the largest step also covers the
    // seams where the engine settings change.
    all.insert(all.end(), jump.begin(), jump.end());
    all.insert(all.end(), stop.begin(), stop.end());
    // A 200 Hz hum at its loudest moves about 0.01 between samples; a click jumps tenfold.
    EXPECT_LT(LargestStep(all), 0.03f);
    // The last 4800 samples are 0.1 s and must be exactly zero, which leaves the engines 0.5 s to
    // fade after being set to none.
    EXPECT_EQ(Peak({stop.end() - 4800, stop.end()}), 0.0f) << "silent once faded out";
    SoundSynth quiet;
    quiet.Checkpoint(0);
    const std::vector<float> chime = Render(quiet, 2.0f);
    EXPECT_EQ(Peak({chime.end() - 4800, chime.end()}), 0.0f) << "the chime ends";
}

TEST(SoundSynth, TheSameCuesGiveTheSameSamples) {
    auto play = [] {
        // A new synth for each call, and cues that depend on the frame number alone: the impact
        // falls at 0.5 s and the checkpoint at 1 s of the 2 s rendered.
        SoundSynth synth;
        std::vector<float> out;
        for (int frame = 0; frame < 120; ++frame) {
            synth.SetEngines(2, static_cast<float>(frame) / 120.0f, static_cast<float>(frame) * 0.05f);
            if (frame == 30)
                synth.Impact(5.0f);
            if (frame == 60)
                synth.Checkpoint(1);
            std::vector<float> block(800);
            synth.Render(block);
            out.insert(out.end(), block.begin(), block.end());
        }
        return out;
    };
    const std::vector<float> first = play();
    const std::vector<float> second = play();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), second.begin()));
    // Two silent runs would be equal as well; the level rules that out.
    EXPECT_GT(Rms(first), 0.02f);
}

TEST(SoundSynth, AFullRingDropsSoundsInsteadOfWaiting) {
    SoundSynth synth;
    // Nothing is rendered during the loop, so the cues pile up. A Ui() that waited for room would
    // hang here, as this same thread does the rendering afterwards.
    for (int i = 0; i < 1000; ++i)
        synth.Ui(UiSound::Button);
    const std::vector<float> samples = Render(synth, 0.5f);
    EXPECT_LT(Peak(samples), 1.0f);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float s) { return std::isfinite(s); }));
}

TEST(SoundSynth, PlaysOnTheDeviceThreadWhileTheGameSendsCues) {
    // The test environment's SDL_AUDIODRIVER=dummy pulls samples on its own thread at the real rate.
    host::AudioOut out(host::AudioOut::Mode::Device);
    SoundSynth& synth = SoundSynth::Installed(out);
    EXPECT_EQ(&SoundSynth::Installed(out), &synth) << "installed once";
    out.SetEnabled(true);
    // At least 120 ms of cues, sent while the device is switched on. Checkpoints 0 to 5 fall on
    // frames 0, 10 and so on up to 50.
    for (int frame = 0; frame < 60; ++frame) {
        synth.SetEngines(2, static_cast<float>(frame) / 60.0f, 3.0f);
        synth.Ui(UiSound::Button);
        if (frame % 10 == 0)
            synth.Checkpoint(frame / 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    out.SetEnabled(false);
    EXPECT_FALSE(out.DeviceOpen());
}

} // namespace
} // namespace game
