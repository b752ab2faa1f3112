// The editor's GUI in the assembly view with the drawer open and the heaviest design the limits allow
// (40 nodes, 60 beams, 6 wheels, 4 engines): the GUI pass on a device that discards geometry (the GUI's
// own cost), first pass (styles, icons, the design's readout and every string rendered) against the
// steady pass; and the whole editor frame (update, world render, GUI passes, present) at 1280 x 720 and
// 1920 x 1080 on the software renderer beside the same frame on the discarding device, whose difference is
// SDL's rasterisation.
#include "app/editor_scene.hpp"
#include "bench_main.hpp"
#include "bench_stats.hpp"
#include "fixtures/blueprint_fixtures.hpp"
#include "game/build/editor/s1_build_editor_controller.hpp"
#include "game/flow/s2_progress.hpp"
#include "game/flow/s2_session.hpp"
#include "host/log/log.hpp"
#include "host/platform/null_platform.hpp"
#include "host/prefs/preference_store.hpp"
#include "host/resources/resources.hpp"
#include "host/runtime/frame_stepper.hpp"
#include "host/runtime/scene_loader.hpp"
#include "host/sdl/sdl_platforms.hpp"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr host::SizeInt ScreenSize{1280, 720};

std::map<std::string, double> medians; // microseconds, by measurement

double Microseconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

/// The editor on level 1 with the maximal design stored as the level's own, started and ready for its
/// first GUI pass.
class EditorRig {
public:
    explicit EditorRig(std::unique_ptr<host::Platform> platform) : _platform(std::move(platform)) {
        game::S2Progress(&_store).SaveBlueprint(1, fixtures::MaximalDesign());
        _scenes.Register(game::S1BuildEditorController::SceneName, app::BuildEditorScene);
        _stepper = std::make_unique<host::FrameStepper>(*_platform, _scenes, _log, _resources, &_store);
        game::S2Session(&_stepper->Session()).SetSelectedLevelId(1);
        _stepper->Start(game::S1BuildEditorController::SceneName);
        // The scene starts in a frame that runs no GUI pass: no pointer events, nothing painted.
        _stepper->Step(host::FrameDrawing::Skip);
    }
    ~EditorRig() { _stepper.reset(); }

    host::FrameStepper& Stepper() { return *_stepper; }
    /// One GUI paint pass with no pointer events, as every frame ends.
    void GuiPass() { _stepper->GetGui().RunPasses(*_stepper->CurrentScene()); }
    std::size_t Elements() const { return _stepper->GetGui().LastPaintRecords().size(); }

private:
    std::unique_ptr<host::Platform> _platform;
    host::PreferenceStore _store = host::PreferenceStore::OpenInMemory();
    std::vector<std::string> _lines;
    host::Log _log = host::Log::Capturing(_lines);
    host::Resources _resources;
    host::SceneLoader _scenes;
    std::unique_ptr<host::FrameStepper> _stepper;
};

std::unique_ptr<host::Platform> Software(benchmark::State& state, host::SizeInt size = ScreenSize) {
    std::string error;
    auto platform = host::CreateHeadlessPlatform(size, error);
    if (!platform)
        state.SkipWithError(error.c_str());
    return platform;
}

void BM_GuiFirstPass(benchmark::State& state) {
    std::vector<double> samples;
    std::size_t elements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            EditorRig rig(std::make_unique<host::NullPlatform>(ScreenSize));
            const auto start = std::chrono::steady_clock::now();
            rig.GuiPass();
            samples.push_back(Microseconds(start));
            elements = rig.Elements();
        }
        state.ResumeTiming();
    }
    if (elements < 40)
        state.SkipWithError("the editor drew too little");
    medians["first"] = bench::Median(samples);
    state.counters["median_us"] = medians["first"];
}

// GUI passes after the first, each timed alone; the median goes into `name`.
void SteadyPasses(benchmark::State& state, std::unique_ptr<host::Platform> platform, const char* name) {
    if (!platform)
        return;
    EditorRig rig(std::move(platform));
    rig.GuiPass();
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        rig.GuiPass();
        samples.push_back(Microseconds(start));
    }
    medians[name] = bench::Median(samples);
    state.counters["median_us"] = medians[name];
    state.counters["elements"] = static_cast<double>(rig.Elements());
}

void BM_GuiSteadyPass(benchmark::State& state) {
    SteadyPasses(state, std::make_unique<host::NullPlatform>(ScreenSize), "steady");
}

void BM_GuiSteadyPassSoftware(benchmark::State& state) {
    SteadyPasses(state, Software(state), "steady/software");
}

void WholeFrames(benchmark::State& state, std::unique_ptr<host::Platform> platform, const char* name) {
    if (!platform)
        return;
    EditorRig rig(std::move(platform));
    rig.Stepper().Step();
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        rig.Stepper().Step();
        samples.push_back(Microseconds(start));
    }
    medians[name] = bench::Median(samples);
    state.counters["median_us"] = medians[name];
}

void BM_WholeFrameSoftware(benchmark::State& state) {
    WholeFrames(state, Software(state), "frame/software");
}

// The same assembly view at full HD, where the editor must stay within 12 ms a frame on the software
// renderer.
void BM_WholeFrameSoftwareFullHd(benchmark::State& state) {
    WholeFrames(state, Software(state, {1920, 1080}), "frame/software/1080");
}

void BM_WholeFrameDiscarding(benchmark::State& state) {
    WholeFrames(state, std::make_unique<host::NullPlatform>(ScreenSize), "frame/discarding");
}

BENCHMARK(BM_GuiFirstPass)->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuiSteadyPass)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuiSteadyPassSoftware)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeFrameSoftware)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeFrameSoftwareFullHd)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeFrameDiscarding)->Iterations(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv, [] {
        if (medians.count("first") != 0 && medians.count("steady") != 0 && medians["steady"] > 0)
            std::printf(
                "editor GUI pass, discarding device: first %.0f us, steady %.1f us, first/steady %.0fx "
                "(targets: steady <= 300 us, ratio >= 20x)\n",
                medians["first"], medians["steady"], medians["first"] / medians["steady"]);
        if (medians.count("frame/software") != 0 && medians.count("frame/discarding") != 0) {
            const double software = medians["frame/software"];
            const double discarding = medians["frame/discarding"];
            std::printf("editor frame 1280x720: software renderer %.2f ms, discarding device %.2f ms, "
                        "SDL's rasterisation %.2f ms (%.0f%% of the frame)\n",
                        software / 1000.0, discarding / 1000.0, (software - discarding) / 1000.0,
                        100.0 * (software - discarding) / software);
            if (medians.count("frame/software/1080") != 0)
                std::printf(
                    "editor frame 1920x1080: software renderer %.2f ms (targets: <= 6 ms at 1280x720, "
                    "<= 12 ms at 1920x1080)\n",
                    medians["frame/software/1080"] / 1000.0);
            if (medians.count("steady/software") != 0)
                std::printf("  of which the GUI pass on the software renderer %.2f ms\n",
                            medians["steady/software"] / 1000.0);
        }
    });
}
