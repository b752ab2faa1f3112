// The editor's test run in motion on SDL's software renderer, headless: the example car launched on
// level 1 with the camera following it, whole frames (update, physics, world render, GUI, present),
// against the still assembly view of the same editor measured in the same run, at 1280 x 720 and
// 1920 x 1080. A run that ends is restarted between batches, outside the timed frames.
#include "app/editor_scene.hpp"
#include "bench_main.hpp"
#include "bench_stats.hpp"
#include "fixtures/reference_designs.hpp"
#include "game/build/editor/s1_build_editor_controller.hpp"
#include "game/flow/s2_progress.hpp"
#include "game/flow/s2_session.hpp"
#include "host/log/log.hpp"
#include "host/prefs/preference_store.hpp"
#include "host/resources/resources.hpp"
#include "host/runtime/frame_stepper.hpp"
#include "host/runtime/scene_loader.hpp"
#include "host/scene/scene.hpp"
#include "host/sdl/sdl_platforms.hpp"
#include "host/sdl/sdl_render_device.hpp"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Pairs = 24;
constexpr int FramesPerBatch = 10;
// Frames before timing: the car is off the ramp and rolling, the camera following it.
constexpr int WarmUpFrames = 90;

/// The editor on level 1 with the example car as the level's design, on its own headless surface;
/// launched (the camera follows the car) or left in the still assembly view.
class EditorRun {
public:
    EditorRun(host::SizeInt size, bool launched) : _launched(launched) {
        std::string error;
        _platform = host::CreateHeadlessPlatform(size, error);
        if (!_platform)
            return;
        game::S2Progress(&_store).SaveBlueprint(1, fixtures::ExampleCarDesign(1));
        _scenes.Register(game::S1BuildEditorController::SceneName, app::BuildEditorScene);
        _stepper = std::make_unique<host::FrameStepper>(*_platform, _scenes, _log, _resources, &_store);
        game::S2Session(&_stepper->Session()).SetSelectedLevelId(1);
        _stepper->Start(game::S1BuildEditorController::SceneName);
        _stepper->Step(host::FrameDrawing::Skip);
        _stepper->CurrentScene()->ForEach<game::S1BuildEditorController>(
            [this](game::S1BuildEditorController& c) { _editor = &c; });
        if (_editor && _launched)
            _editor->Launch();
        for (int i = 0; i < WarmUpFrames; ++i)
            _stepper->Step();
    }
    ~EditorRun() { _stepper.reset(); }
    bool Ok() const { return _stepper != nullptr && _editor && (!_launched || _editor->IsSimulating()); }

    /// Microseconds per frame of a batch of frames.
    double Batch() {
        // A finished run is started over, untimed, and given time to get moving again.
        if (_launched && _editor->RunStatus().finished) {
            _editor->RestartSimulation();
            for (int i = 0; i < WarmUpFrames; ++i)
                _stepper->Step();
        }
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < FramesPerBatch; ++i)
            _stepper->Step();
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
               FramesPerBatch;
    }

private:
    bool _launched;
    std::unique_ptr<host::Platform> _platform;
    host::PreferenceStore _store = host::PreferenceStore::OpenInMemory();
    std::vector<std::string> _lines;
    host::Log _log = host::Log::Capturing(_lines);
    host::Resources _resources;
    host::SceneLoader _scenes;
    std::unique_ptr<host::FrameStepper> _stepper;
    host::Ref<game::S1BuildEditorController> _editor;
};

std::map<std::string, bench::Paired> results;

// Both editors share the game's progress binding; the one made last holds it, which neither run minds.
void MovingAgainstStill(benchmark::State& state, host::SizeInt size, const std::string& name) {
    EditorRun moving(size, true);
    EditorRun still(size, false);
    if (!moving.Ok() || !still.Ok()) {
        state.SkipWithError("the editor did not start, or the car did not launch");
        return;
    }
    bench::Paired paired;
    for (auto _ : state)
        paired =
            bench::ComparePairedSamples([&] { return moving.Batch(); }, [&] { return still.Batch(); }, Pairs);
    results[name] = paired;
    state.counters["moving_ms"] = paired.subjectUs / 1000.0;
    state.counters["still_ms"] = paired.baselineUs / 1000.0;
    state.counters["ratio"] = paired.ratio;
}

void BM_TestRunMoving720(benchmark::State& state) {
    MovingAgainstStill(state, {1280, 720}, "1280x720");
}
void BM_TestRunMoving1080(benchmark::State& state) {
    MovingAgainstStill(state, {1920, 1080}, "1920x1080");
}

BENCHMARK(BM_TestRunMoving720)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TestRunMoving1080)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv, [] {
        for (const auto& [name, paired] : results)
            std::printf("test run in motion %s: %.2f ms a frame; the still editor %.2f ms; moving/still %s "
                        "(targets: <= 6 ms at 1280x720, <= 12 ms at 1920x1080)\n",
                        name.c_str(), paired.subjectUs / 1000.0, paired.baselineUs / 1000.0,
                        paired.RatioText().c_str());
    });
}
