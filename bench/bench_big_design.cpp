// Designs at the reader's caps (1,024 nodes, beams, wheels and engines) stored as level 1's design: the
// editor's start with it (scene start and its first drawn frame on a device that draws nothing), its
// frames while it stands, an accepted edit and its undo (each with the frame that shows it), leaving
// the scene, and `sim --level` of it from start to its result.
#include "app/editor_scene.hpp"
#include "app/level_sim.hpp"
#include "bench_main.hpp"
#include "bench_stats.hpp"
#include "fixtures/blueprint_fixtures.hpp"
#include "game/build/blueprint_operations.hpp"
#include "game/build/editor/s1_build_editor_controller.hpp"
#include "game/flow/s2_progress.hpp"
#include "game/flow/s2_session.hpp"
#include "host/log/log.hpp"
#include "host/platform/null_platform.hpp"
#include "host/prefs/preference_store.hpp"
#include "host/resources/resources.hpp"
#include "host/runtime/frame_stepper.hpp"
#include "host/runtime/scene_loader.hpp"
#include "host/scene/scene.hpp"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Reads the clock at the moment of the call, so an interval ends where Ms is called; the result
// keeps fractions of a millisecond.
double Ms(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Keyed by measurement and design, such as "edit/grid". Both benchmarks fill it and the summary in
// main reads it through operator[], so a measurement that stored nothing prints as 0.0.
std::map<std::string, double> medians; // milliseconds

// Argument 0 takes the grid design, any other the crossing one. Each iteration builds its own
// store, platform and stepper, so no start profits from an earlier one. The library's own time per
// iteration also covers this set-up; the separate costs are in the counters.
void BM_EditorStartAtCaps(benchmark::State& state) {
    const game::EditableBlueprint design = fixtures::CapsDesign(state.range(0) != 0);
    const std::string name = state.range(0) != 0 ? "crossing" : "grid";
    std::vector<double> starts, sceneStarts, firstFrames, frames, edits, undos, leaves;
    for (auto _ : state) {
        // Declared before the stepper, like the log, resources, loader and platform handed to it,
        // so that they outlive it on the early return too.
        host::PreferenceStore store = host::PreferenceStore::OpenInMemory();
        game::S2Progress(&store).SaveBlueprint(1, design);
        std::vector<std::string> lines;
        host::Log log = host::Log::Capturing(lines);
        host::Resources resources;
        host::SceneLoader scenes;
        scenes.Register(game::S1BuildEditorController::SceneName, app::BuildEditorScene);
        host::NullPlatform platform({1280, 720});
        const auto start = Clock::now();
        auto stepper = std::make_unique<host::FrameStepper>(platform, scenes, log, resources, &store);
        // The session belongs to the stepper, so the level can be chosen only once that exists,
        // and it is set before the scene starts.
        game::S2Session(&stepper->Session()).SetSelectedLevelId(1);
        stepper->Start(game::S1BuildEditorController::SceneName);
        stepper->Step(); // the scene's start
        sceneStarts.push_back(Ms(start));
        const auto first = Clock::now();
        stepper->Step(); // its first frame with a GUI pass
        firstFrames.push_back(Ms(first));
        // Counted from the same point as the scene start, so it contains both steps: 30 ms for the
        // scene and 12 ms for the first frame give about 42 ms here.
        starts.push_back(Ms(start));
        // These samples are pooled over the iterations: five iterations of 20 frames give 100
        // values.
        for (int i = 0; i < 20; ++i) {
            const auto frame = Clock::now();
            stepper->Step();
            frames.push_back(Ms(frame));
        }
        // Borrowed from the running scene; not to be used once the stepper is reset below.
        auto* editor =
            stepper->CurrentScene()->Find("S1 Build Editor")->GetComponent<game::S1BuildEditorController>();
        // Deleting one wheel is accepted at any size; the frame after it shows the new picture and readout.
        const game::Vec2 wheel = editor->CurrentBlueprint().wheels[500].position;
        // The wheel's position was copied before the clock starts, so looking it up is not part of
        // the edit's time.
        const auto edit = Clock::now();
        const bool kept = editor->Session().Execute(
            [wheel](game::EditableBlueprint& b) {
                // The search starts at the wheel's own centre, so a tiny radius is enough.
                return game::BlueprintOperations::DeleteNearest(b, wheel, 0.01f);
            },
            "", "");
        stepper->Step();
        edits.push_back(Ms(edit));
        const auto undo = Clock::now();
        editor->Session().History().Undo();
        stepper->Step();
        undos.push_back(Ms(undo));
        // Checked after the undo, when the wheel count must equal the stored design's again; a
        // failure returns before any median is stored.
        if (!kept || editor->CurrentBlueprint().wheels.size() != design.wheels.size()) {
            state.SkipWithError("the edit was refused or its undo lost a part");
            return;
        }
        const auto leave = Clock::now();
        // Destroying the stepper here, rather than at the end of the iteration, puts the teardown
        // inside the timed interval.
        stepper.reset();
        leaves.push_back(Ms(leave));
    }
    medians["start/" + name] = bench::Median(starts);
    medians["sceneStart/" + name] = bench::Median(sceneStarts);
    medians["firstFrame/" + name] = bench::Median(firstFrames);
    // The 1.0 quantile is the largest sample, so one slow frame shows where a median would hide
    // it.
    medians["frame/" + name] = bench::Quantile(frames, 1.0);
    medians["edit/" + name] = bench::Median(edits);
    medians["undo/" + name] = bench::Median(undos);
    medians["leave/" + name] = bench::Median(leaves);
    state.counters["start_ms"] = medians["start/" + name];
    state.counters["scene_start_ms"] = medians["sceneStart/" + name];
    state.counters["first_frame_ms"] = medians["firstFrame/" + name];
    state.counters["slowest_frame_ms"] = medians["frame/" + name];
    state.counters["edit_ms"] = medians["edit/" + name];
    state.counters["undo_ms"] = medians["undo/" + name];
    state.counters["leave_ms"] = medians["leave/" + name];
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
        // A run that yields nothing puts its error text in the label, so a failed simulation can
        // be told from a finished one beside its time.
        result = run ? run->result : error.message;
    }
    medians["sim/" + name] = bench::Median(runs);
    state.counters["run_ms"] = medians["sim/" + name];
    state.SetLabel(result);
}

// With five iterations the median of a once-per-iteration measurement is the third smallest value.
BENCHMARK(BM_EditorStartAtCaps)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelSimAtCaps)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv, [] {
        for (const char* name : {"grid", "crossing"}) {
            // The keys below need a std::string operand, since two C strings cannot be joined with
            // +.
            const std::string n = name;
            std::printf("design at the caps (%s): editor start %.1f ms (scene start %.1f, first frame %.1f), "
                        "slowest of 20 standing frames %.2f ms, accepted edit %.1f ms, undo %.1f ms, leaving "
                        "%.1f ms, sim --level %.1f ms (targets: start <= 50 ms, sim <= 200 ms, any operation "
                        "<= 16 ms)\n",
                        name, medians["start/" + n], medians["sceneStart/" + n], medians["firstFrame/" + n],
                        medians["frame/" + n], medians["edit/" + n], medians["undo/" + n],
                        medians["leave/" + n], medians["sim/" + n]);
        }
    });
}
