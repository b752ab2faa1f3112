// The sound output: a device only while sound is on, silence without a device, and the frame-timed
// render with its WAV file.
#include "host/audio/audio_out.hpp"
#include "host/audio/wav_file.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace host {
namespace {

/// A steady value, so a render shows where it was called.
class Constant final : public AudioSource {
public:
    explicit Constant(float value) : _value(value) {}
    void Render(std::span<float> out) noexcept override {
        for (float& s : out)
            s = _value;
    }

private:
    float _value;
};

/// Sets an environment variable for one test and puts back what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name))
            _old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

TEST(AudioOut, OpensTheDeviceOnlyWhileSoundIsOn) {
    // SDL's dummy driver stands in for a sound card.
    ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    AudioOut out(AudioOut::Mode::Device);
    out.SetSource(std::make_unique<Constant>(0.0f));
    EXPECT_FALSE(out.DeviceOpen());
    out.SetEnabled(false);
    EXPECT_EQ(out.DeviceOpenCount(), 0);
    out.SetEnabled(true);
    EXPECT_TRUE(out.DeviceOpen());
    out.SetEnabled(true); // every frame says so again: still the one device
    EXPECT_EQ(out.DeviceOpenCount(), 1);
    out.SetEnabled(false);
    EXPECT_FALSE(out.DeviceOpen());
    out.SetEnabled(true);
    EXPECT_EQ(out.DeviceOpenCount(), 2);
    // A new source is swapped in with the device closed around it, and plays on.
    out.SetSource(std::make_unique<Constant>(0.1f));
    EXPECT_TRUE(out.DeviceOpen());
    out.SetEnabled(false);
    AudioOut late(AudioOut::Mode::Device);
    late.SetEnabled(true); // nothing to play yet
    EXPECT_FALSE(late.DeviceOpen());
    late.SetSource(std::make_unique<Constant>(0.0f));
    EXPECT_TRUE(late.DeviceOpen());
}

TEST(AudioOut, WithoutADeviceItStaysSilentAndSaysSoOnce) {
    ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
    std::vector<std::string> notes;
    AudioOut out(AudioOut::Mode::Device);
    out.SetNoteSink([&notes](std::string_view line) { notes.emplace_back(line); });
    out.SetSource(std::make_unique<Constant>(0.5f));
    for (int frame = 0; frame < 5; ++frame) {
        out.SetEnabled(true);
        out.EndFrame(1.0f / 60.0f);
    }
    EXPECT_FALSE(out.DeviceOpen());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("silent"), std::string::npos) << notes[0];
    EXPECT_TRUE(out.Captured().empty());
}

TEST(AudioOut, WaitsForTheFirstGestureWhereThePlatformAsks) {
    ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    AudioOut out(AudioOut::Mode::Device);
    out.SetWaitForGesture(true);
    out.SetSource(std::make_unique<Constant>(0.0f));
    out.SetEnabled(true);
    EXPECT_FALSE(out.DeviceOpen());
    out.UserGesture();
    EXPECT_TRUE(out.DeviceOpen());
}

TEST(AudioOut, RenderKeepsOneFrameOfSoundPerFrameAndSilenceWhileOff) {
    AudioOut out(AudioOut::Mode::Render);
    out.SetSource(std::make_unique<Constant>(0.25f));
    out.EndFrame(1.0f / 60.0f); // off
    out.SetEnabled(true);
    out.EndFrame(1.0f / 60.0f);
    EXPECT_FALSE(out.DeviceOpen());
    ASSERT_EQ(out.Captured().size(), 1600u);
    EXPECT_EQ(out.Captured()[799], 0.0f);
    EXPECT_EQ(out.Captured()[800], 0.25f);
    // Frames that are not a whole number of samples lose none over time.
    AudioOut odd(AudioOut::Mode::Render);
    for (int i = 0; i < 144; ++i)
        odd.EndFrame(1.0f / 144.0f);
    EXPECT_NEAR(static_cast<double>(odd.Captured().size()), 48000.0, 1.0);
}

TEST(WavFile, WritesSixteenBitMonoThatReadsBack) {
    const auto file =
        std::filesystem::path(::testing::TempDir()) / ("vantorel-wav-" + std::to_string(getpid()) + ".wav");
    const std::vector<float> samples{
        0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 3.0f, std::numeric_limits<float>::quiet_NaN()};
    ASSERT_TRUE(WriteWavFile(file, samples, 48000));
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(file);
    ASSERT_EQ(bytes.size(), 44u + 2u * samples.size());
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(bytes.substr(36, 4), "data");
    auto u32 = [&bytes](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        return v;
    };
    EXPECT_EQ(u32(24), 48000u);
    EXPECT_EQ(u32(40), 2u * samples.size());
    auto sample = [&bytes](std::size_t i) {
        const std::size_t at = 44 + 2 * i;
        return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) |
                                         (static_cast<unsigned char>(bytes[at + 1]) << 8));
    };
    const std::vector<std::int16_t> expected{0, 16384, -16384, 32767, -32767, 32767, 0};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(sample(i), expected[i]) << "sample " << i;
}

} // namespace
} // namespace host
