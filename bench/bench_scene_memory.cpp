// Memory across scenes: the game's own scenes on the software renderer at 1280 x 720, 30 round trips
// from the front end into the editor on level 1 and back, each scene drawn for 60 frames, the
// process's peak and resident memory (from /proc/self/status) after every round trip. The figure is
// the whole benchmark process, which also holds Google Benchmark and the test fixtures' code.
#include "app/app_options.hpp"
#include "app/scene_registry.hpp"
#include "bench_main.hpp"
#include "game/build/editor/s1_build_editor_controller.hpp"
#include "game/flow/s2_front_end_controller.hpp"
#include "game/flow/s2_progress.hpp"
#include "host/log/log.hpp"
#include "host/prefs/preference_store.hpp"
#include "host/resources/resources.hpp"
#include "host/runtime/frame_stepper.hpp"
#include "host/runtime/scene_loader.hpp"
#include "host/scene/scene.hpp"
#include "host/sdl/sdl_platforms.hpp"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The summary spells this count out in its text, so a change here needs one there too.
constexpr int RoundTrips = 30;
constexpr int FramesPerScene = 60;

/// A field of /proc/self/status in megabytes (VmHWM: peak resident, VmRSS: resident now).
double StatusMegabytes(const std::string& field) {
    // Opened anew on each call, so the figures are those of this moment.
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon keeps a field from matching a longer name that starts the same. The file counts in
    // kB, and stod skips the blanks and stops at the unit: "VmRSS:   51200 kB" gives 51200 / 1024
    // = 50.0.
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    // No such file or no such field reads as 0, not as an error.
    return 0.0;
}

struct Sample {
    double peak = 0.0;
    double resident = 0.0;
};
std::vector<Sample> samples;
double startPeak = 0.0;

// Null when the current scene has no such controller, and the last one visited if it has several.
// The pointer belongs to that scene, so it must be looked up again after a scene change.
template <class Controller> Controller* Find(host::FrameStepper& stepper) {
    Controller* found = nullptr;
    stepper.CurrentScene()->ForEach<Controller>([&found](Controller& c) { found = &c; });
    return found;
}

void BM_FrontEndEditorRoundTrips(benchmark::State& state) {
    for (auto _ : state) {
        // Read before the platform exists, so it shows what the process needed without any scene.
        startPeak = StatusMegabytes("VmHWM");
        std::string error;
        auto platform = host::CreateHeadlessPlatform({1280, 720}, error);
        host::SceneLoader scenes;
        // RegisterScenes runs only if the platform was made, so error holds the message of the
        // step that failed.
        if (!platform || !app::RegisterScenes(scenes, app::AppOptions{}, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        host::PreferenceStore store = host::PreferenceStore::OpenInMemory();
        host::Log log;
        host::Resources resources;
        {
            // The inner block ends the stepper's life before that of the platform, scenes, log,
            // resources and store it was handed.
            host::FrameStepper stepper(*platform, scenes, log, resources, &store);
            stepper.Start(game::S2FrontEndController::SceneName);
            for (int trip = 0; trip < RoundTrips; ++trip) {
                for (int i = 0; i < FramesPerScene; ++i)
                    stepper.Step();
                auto* frontEnd = Find<game::S2FrontEndController>(stepper);
                // Leaves the loop but keeps the samples of the trips already completed, which the
                // summary still prints.
                if (frontEnd == nullptr) {
                    state.SkipWithError("not on the front end");
                    break;
                }
                frontEnd->EnterLevel(1);
                for (int i = 0; i < FramesPerScene; ++i)
                    stepper.Step();
                auto* editor = Find<game::S1BuildEditorController>(stepper);
                if (editor == nullptr) {
                    state.SkipWithError("the editor did not open");
                    break;
                }
                editor->ReturnToLevels();
                // One step follows the request to go back before memory is read; the next trip's
                // 60 frames come after the sample.
                stepper.Step();
                samples.push_back({StatusMegabytes("VmHWM"), StatusMegabytes("VmRSS")});
            }
        }
    }
}
// One iteration only: samples would go on growing in a second one, and the peak never falls within
// a process, so its start figure would include the first.
BENCHMARK(BM_FrontEndEditorRoundTrips)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv, [] {
        // Empty when the benchmark was filtered out or failed before its first full trip; front()
        // and back() need at least one sample.
        if (samples.empty())
            return;
        std::printf("30 round trips front end <-> editor, 1280x720, software renderer: peak before the "
                    "first scene %.1f MB; after round trip 1: peak %.1f MB, resident %.1f MB; after 10: "
                    "%.1f / %.1f MB; after %zu: peak %.1f MB, resident %.1f MB (target: peak <= 48 MB, flat "
                    "after the first)\n",
                    startPeak, samples.front().peak, samples.front().resident,
                    samples[std::min<std::size_t>(9, samples.size() - 1)].peak,
                    samples[std::min<std::size_t>(9, samples.size() - 1)].resident, samples.size(),
                    samples.back().peak, samples.back().resident);
    });
}
