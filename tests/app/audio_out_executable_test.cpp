// The binary's --audio-out: a scripted test run rendered to a WAV file as the game would have played it,
// checked for level, clipping and pitch, the same twice, silent with the sound switch off, and the
// settings' switch acting in the frame it is pressed.
#include "fixtures/game_process.hpp"
#include "host/prefs/preference_store.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace app {
namespace {

constexpr int Rate = 48000;
constexpr int SamplesPerFrame = Rate / 60;

const char* const LaunchScript = "press 车架模块\n"
                                 "press 示例车\n"
                                 "expect 示例车已装好\n"
                                 "press 发车测试  ▶\n"
                                 "wait 240\n";

class AudioOutRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) /
              ("vantorel-exe-audio-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// Plays `script` into `wav`; the exit status.
    int Play(const std::string& scene, const std::string& script, const std::string& wav) {
        const auto file = dir / "play.txt";
        std::ofstream(file) << script;
        return fixtures::RunGame("--headless --scene " + scene + " --script \"" + file.string() +
                                     "\" --data-dir \"" + dir.string() + "\" --audio-out \"" +
                                     (dir / wav).string() + "\"",
                                 fixtures::OutputTo(dir / "out.txt"));
    }
    std::string Output() const { return fixtures::ReadText(dir / "out.txt"); }
    void SwitchSound(bool on) {
        host::PreferenceStore store = host::PreferenceStore::Open(dir / "preferences.db");
        store.SetInt("S2.Sound", on ? 1 : 0);
        ASSERT_TRUE(store.Save());
    }

    /// The samples of a 16-bit mono WAV written by the game, as -1..1; empty when it is not one.
    std::vector<float> Samples(const std::string& wav) const {
        const std::string bytes = fixtures::ReadText(dir / wav);
        if (bytes.size() < 44 || bytes.substr(0, 4) != "RIFF" || bytes.substr(36, 4) != "data")
            return {};
        std::vector<float> out((bytes.size() - 44) / 2);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const auto lo = static_cast<unsigned char>(bytes[44 + 2 * i]);
            const auto hi = static_cast<unsigned char>(bytes[45 + 2 * i]);
            out[i] = static_cast<float>(static_cast<std::int16_t>(lo | (hi << 8))) / 32767.0f;
        }
        return out;
    }

    std::filesystem::path dir;
};

float Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

/// The strongest frequency between 40 and 400 Hz of 8192 samples from `from`, Hann-windowed, in Hz.
float PeakFrequency(const std::vector<float>& s, std::size_t from) {
    constexpr int N = 8192;
    int best = 0;
    double bestPower = -1.0;
    for (int bin = 40 * N / Rate; bin <= 400 * N / Rate; ++bin) {
        double re = 0.0, im = 0.0;
        for (int i = 0; i < N; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (N - 1));
            const double a = 2.0 * std::numbers::pi * bin * i / N;
            re += s[from + static_cast<std::size_t>(i)] * w * std::cos(a);
            im -= s[from + static_cast<std::size_t>(i)] * w * std::sin(a);
        }
        if (re * re + im * im > bestPower) {
            bestPower = re * re + im * im;
            best = bin;
        }
    }
    return static_cast<float>(best) * Rate / N;
}

TEST_F(AudioOutRun, ATestRunSoundsInsideItsBandTheSameEveryTime) {
    ASSERT_EQ(Play("S1_BuildEditor --level 1", LaunchScript, "first.wav"), 0) << Output();
    const std::vector<float> s = Samples("first.wav");
    // One frame of sound for every frame of the script, at the fixed frame time.
    ASSERT_GT(s.size(), 240u * SamplesPerFrame);
    EXPECT_EQ(s.size() % SamplesPerFrame, 0u);
    EXPECT_TRUE(std::none_of(s.begin(), s.end(), [](float v) { return std::fabs(v) >= 1.0f; }))
        << "a sample at full scale";
    // The run fills the last 240 frames: engines all the way, a chime or two on top.
    const std::size_t runStart = s.size() - 240u * SamplesPerFrame;
    const float level = Rms(s, runStart, s.size());
    EXPECT_GT(level, 0.02f);
    EXPECT_LT(level, 0.25f);
    // The engine sings higher once the car has speed than just after the launch.
    const float early = PeakFrequency(s, runStart + Rate / 10);
    const float late = PeakFrequency(s, s.size() - 8192);
    EXPECT_GT(late, early + 10.0f) << "early " << early << " Hz, late " << late << " Hz";

    std::filesystem::remove_all(dir / "preferences.db");
    ASSERT_EQ(Play("S1_BuildEditor --level 1", LaunchScript, "second.wav"), 0) << Output();
    EXPECT_TRUE(Samples("second.wav") == s) << "the same play gave other samples";
}

TEST_F(AudioOutRun, PlacingAPartAButtonAndARefusalEachTick) {
    // A beam drawn, the delete tool chosen, and a delete where there is nothing to delete.
    ASSERT_EQ(Play("S1_BuildEditor --level 1",
                   "drag 300 420 520 420 10\nwait 30\npress 删除部件\nwait 30\ntap 300 600\nwait 30\n",
                   "ticks.wav"),
              0)
        << Output();
    const std::vector<float> s = Samples("ticks.wav");
    // Runs of sound apart by more than 0.1 s of silence, by their lengths in seconds.
    std::vector<float> lengths;
    std::size_t start = 0, last = 0;
    bool any = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == 0.0f)
            continue;
        if (any && i - last > Rate / 10) {
            lengths.push_back(static_cast<float>(last - start) / Rate);
            start = i;
        }
        if (!any)
            start = i;
        any = true;
        last = i;
    }
    if (any)
        lengths.push_back(static_cast<float>(last - start) / Rate);
    ASSERT_EQ(lengths.size(), 3u);
    EXPECT_NEAR(lengths[0], 0.12f, 0.02f) << "the place tick";
    EXPECT_NEAR(lengths[1], 0.06f, 0.02f) << "the button tick";
    EXPECT_NEAR(lengths[2], 0.29f, 0.02f) << "the refusal's double buzz";
}

TEST_F(AudioOutRun, AWindowWithoutAnAudioOutputRunsSilentlyWithOneVerboseLine) {
    for (const bool verbose : {true, false}) {
        const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=no-such-driver \"") +
                                    VANTOREL_BINARY + "\" --frames 10 --data-dir \"" + dir.string() + "\"" +
                                    (verbose ? " --verbose" : "") + " " + fixtures::OutputTo(dir / "out.txt");
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Output();
        const std::string out = Output();
        const std::size_t first = out.find("the game runs silent");
        if (verbose) {
            ASSERT_NE(first, std::string::npos) << out;
            EXPECT_EQ(out.find("the game runs silent", first + 1), std::string::npos) << "said once";
        } else {
            EXPECT_EQ(first, std::string::npos) << "nothing without --verbose: " << out;
        }
    }
}

TEST_F(AudioOutRun, SoundSwitchedOffRendersSilence) {
    SwitchSound(false);
    ASSERT_EQ(Play("S1_BuildEditor --level 1", LaunchScript, "off.wav"), 0) << Output();
    const std::vector<float> s = Samples("off.wav");
    ASSERT_GT(s.size(), 240u * SamplesPerFrame);
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return v == 0.0f; }));
}

TEST_F(AudioOutRun, TheSettingsSwitchActsInTheFrameItIsPressed) {
    // A press ticks while sound is on; the press that turns it off is the last sound.
    ASSERT_EQ(Play("S2_Frontend", "press 设置\nwait 30\npress 开启\nexpect 关闭\nwait 60\n", "switch.wav"), 0)
        << Output();
    const std::vector<float> s = Samples("switch.wav");
    ASSERT_GT(s.size(), 60u * SamplesPerFrame);
    const auto loud = [](float v) { return v != 0.0f; };
    const auto firstSound = std::find_if(s.begin(), s.end(), loud);
    ASSERT_NE(firstSound, s.end()) << "the press on 设置 made no tick";
    const auto lastSound = std::find_if(s.rbegin(), s.rend(), loud).base();
    // The tick of 设置 lasts 60 ms; the off press comes 30 frames later and is heard no more.
    EXPECT_LT(lastSound - firstSound, 10 * SamplesPerFrame);
    EXPECT_GE(s.end() - lastSound, 60 * SamplesPerFrame);
}

} // namespace
} // namespace app
