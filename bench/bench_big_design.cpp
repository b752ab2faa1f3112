// Designs at the reader's caps (1,024 nodes, beams, wheels and engines) stored as level 1's design: the
// editor's start with it (scene start and its first drawn frame on a device that draws nothing), its
// frames while it stands, and `sim --level` of it from start to its result.
#include "app/editor_scene.hpp"
#include "app/level_sim.hpp"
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

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::map<std::string, double> medians; // milliseconds

void BM_EditorStartAtCaps(benchmark::State& state) {
    const game::EditableBlueprint design = fixtures::CapsDesign(state.range(0) != 0);
    const std::string name = state.range(0) != 0 ? "crossing" : "grid";
    std::vector<double> starts, frames;
    for (auto _ : state) {
        host::PreferenceStore store = host::PreferenceStore::OpenInMemory();
        game::S2Progress(&store).SaveBlueprint(1, design);
        std::vector<std::string> lines;
        host::Log log = host::Log::Capturing(lines);
        host::Resources resources;
        host::SceneLoader scenes;
        scenes.Register(game::S1BuildEditorController::SceneName, app::BuildEditorScene);
        host::NullPlatform platform({1280, 720});
        const auto start = Clock::now();
        {
            host::FrameStepper stepper(platform, scenes, log, resources, &store);
            game::S2Session(&stepper.Session()).SetSelectedLevelId(1);
            stepper.Start(game::S1BuildEditorController::SceneName);
            stepper.Step(); // the scene's start
            stepper.Step(); // its first frame with a GUI pass
            starts.push_back(Ms(start));
            for (int i = 0; i < 20; ++i) {
                const auto frame = Clock::now();
                stepper.Step();
                frames.push_back(Ms(frame));
            }
        }
    }
    medians["start/" + name] = bench::Median(starts);
    medians["frame/" + name] = bench::Quantile(frames, 1.0);
    state.counters["start_ms"] = medians["start/" + name];
    state.counters["slowest_frame_ms"] = medians["frame/" + name];
}

void BM_LevelSimAtCaps(benchmark::State& state) {
    const game::EditableBlueprint design = fixtures::CapsDesign(state.range(0) != 0);
    const std::string name = state.range(0) != 0 ? "crossing" : "grid";
    std::vector<double> runs;
    std::string result;
    for (auto _ : state) {
        app::LevelSimError error;
        const auto start = Clock::now();
        const auto run = app::RunLevelSim(design, 1, nullptr, error);
        runs.push_back(Ms(start));
        result = run ? run->result : error.message;
    }
    medians["sim/" + name] = bench::Median(runs);
    state.counters["run_ms"] = medians["sim/" + name];
    state.SetLabel(result);
}

BENCHMARK(BM_EditorStartAtCaps)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelSimAtCaps)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv, [] {
        for (const char* name : {"grid", "crossing"})
            std::printf(
                "design at the caps (%s): editor start %.1f ms, slowest of 20 standing frames %.2f ms, "
                "sim --level %.1f ms (targets: start <= 50 ms, sim <= 200 ms, any operation <= 16 ms)\n",
                name, medians["start/" + std::string(name)], medians["frame/" + std::string(name)],
                medians["sim/" + std::string(name)]);
    });
}
