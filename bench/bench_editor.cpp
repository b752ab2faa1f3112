// Cost of the build editor at the default limits (40 nodes, 60 beams, 6 wheels, 4 engines): one accepted
// edit end to end (Execute: the history's copies, the view rebuild, the write to a preference store on disk,
// the release of the old picture), the per-frame update without an edit (idle, and with a stroke being
// dragged), and a full rebuild of the design's picture against creating as many bare scene objects as the
// picture would take with an object per part and per sprite, all measured in the same run.
#include "bench_main.hpp"
#include "fixtures/blueprint_fixtures.hpp"
#include "fixtures/temp_folder.hpp"
#include "game/build/editor/editor_scene_loop.hpp"

#include <bench_stats.hpp>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::map<std::string, double> medianNanoseconds;
std::map<std::string, double> counters;

double Nanoseconds(Clock::duration d) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
}

/// A store on disk in a fresh folder, as the game keeps it; removed with the value.
class DiskStore {
public:
    DiskStore() {
        _folder = fixtures::MakeTempFolder("bench");
        if (_folder.empty())
            std::abort();
        _store.emplace(host::PreferenceStore::Open(_folder / host::PreferenceStore::FileName));
    }
    ~DiskStore() {
        _store.reset();
        std::error_code error;
        std::filesystem::remove_all(_folder, error);
    }
    host::PreferenceStore* Get() { return &*_store; }

private:
    std::filesystem::path _folder;
    std::optional<host::PreferenceStore> _store;
};

// The full design less its last diagonal, and the stroke that draws it again: accepted, and the design
// is at every default limit afterwards.
game::EditableBlueprint OneBeamShort() {
    game::EditableBlueprint design = fixtures::MaximalDesign();
    design.beams.pop_back();
    return design;
}
const std::vector<game::Vec2> DiagonalStroke{{2.75f, fixtures::MaximalBottomY},
                                             {3.1f, fixtures::MaximalTopY}};

void BM_AcceptedEditEndToEnd(benchmark::State& state) {
    DiskStore store;
    game::test::EditorSceneLoop loop(1, store.Get());
    loop.Progress().SaveBlueprint(1, OneBeamShort());
    game::S1BuildEditorController& editor = loop.Start();
    host::Scene& scene = loop.GetScene();
    std::vector<double> samples;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        editor.Execute(
            [&editor](game::EditableBlueprint& d) {
                return game::BlueprintOperations::AddPolyline(d, DiagonalStroke, editor.Session().Rules());
            },
            "ok", "refused");
        scene.FlushDestroyed(); // the old picture is released within the same frame
        const double ns = Nanoseconds(Clock::now() - start);
        state.SetIterationTime(ns * 1e-9);
        samples.push_back(ns);
        if (editor.CurrentBlueprint().beams.size() != 60) {
            state.SkipWithError("the stroke did not add one beam");
            return;
        }
        // Back to one beam short, outside the measurement (the undo costs the same refresh again).
        editor.Session().History().Undo();
        scene.FlushDestroyed();
    }
    medianNanoseconds["edit"] = bench::Median(samples);
}

/// The controller's per-frame update alone, at the default limits: nothing pressed, or a stroke held
/// and dragged a little every frame (the preview and the snap search run, nothing is edited).
void RunUpdates(benchmark::State& state, bool dragging, const char* label) {
    game::test::EditorSceneLoop loop;
    loop.Progress().SaveBlueprint(1, fixtures::MaximalDesign());
    game::S1BuildEditorController& editor = loop.Start();
    host::Input& input = loop.Stepper().GetInput();
    using Kind = host::InputEvent::Kind;
    const game::Vec2 start = loop.ScreenOf({-2.0f, 3.0f});
    if (dragging) {
        const host::InputEvent down = host::InputEvent::Mouse(Kind::MouseDown, start);
        input.BeginFrame({&down, 1});
        loop.GetScene().RunUpdate();
    }
    std::vector<double> samples;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        const host::InputEvent move = host::InputEvent::Mouse(
            Kind::MouseMove, start + game::Vec2(static_cast<float>(frame % 200), 40.0f));
        input.BeginFrame(dragging ? std::span<const host::InputEvent>(&move, 1)
                                  : std::span<const host::InputEvent>());
        const Clock::time_point t = Clock::now();
        loop.GetScene().RunUpdate();
        const double ns = Nanoseconds(Clock::now() - t);
        state.SetIterationTime(ns * 1e-9);
        samples.push_back(ns);
    }
    if (dragging && editor.Frame().Points().size() != 2)
        state.SkipWithError("no stroke in progress");
    medianNanoseconds[label] = bench::Median(samples);
}

void BM_FrameUpdateIdle(benchmark::State& state) {
    RunUpdates(state, false, "idle");
}

void BM_FrameUpdateDragging(benchmark::State& state) {
    RunUpdates(state, true, "dragging");
}

/// A whole frame through the frame stepper, not drawn: input, fixed steps of the course's static world,
/// the updates and the GUI's pointer passes.
void BM_SteppedFrameIdle(benchmark::State& state) {
    game::test::EditorSceneLoop loop;
    loop.Progress().SaveBlueprint(1, fixtures::MaximalDesign());
    loop.Start();
    std::vector<double> samples;
    for (auto _ : state) {
        const Clock::time_point t = Clock::now();
        loop.RunFrame();
        const double ns = Nanoseconds(Clock::now() - t);
        state.SetIterationTime(ns * 1e-9);
        samples.push_back(ns);
    }
    medianNanoseconds["stepped"] = bench::Median(samples);
}

/// The scene objects the same picture would take with an object per part and per sprite: a part's root
/// with a child per sprite, and a lone rectangle as one object.
int ObjectsAsTree(const game::BlueprintView& view) {
    int count = 0;
    for (const game::BlueprintView::Part& part : view.Parts())
        count += view.FindPiece(part, part.kind) != nullptr ? 1 : 1 + static_cast<int>(part.pieceCount);
    return count;
}

void BM_FullRebuild(benchmark::State& state) {
    host::Scene scene("bench", {});
    game::BlueprintView& view = scene.CreateObject("Editable Blueprint").AddComponent<game::BlueprintView>();
    const game::EditableBlueprint design = fixtures::MaximalDesign();
    const game::S0PrototypeConfig config;
    const game::BuildRules rules;
    std::vector<double> samples;
    for (auto _ : state) {
        const Clock::time_point t = Clock::now();
        view.Rebuild(design, config, &rules);
        scene.FlushDestroyed();
        const double ns = Nanoseconds(Clock::now() - t);
        state.SetIterationTime(ns * 1e-9);
        samples.push_back(ns);
    }
    counters["objects"] = ObjectsAsTree(view);
    counters["groups"] = static_cast<double>(view.Parts().size());
    counters["sprites"] = static_cast<double>(view.Batch()->Quads().size());
    state.counters["objects"] = counters["objects"];
    medianNanoseconds["rebuild"] = bench::Median(samples);
}

/// The baseline: as many bare objects under one parent, the previous ones destroyed first, as the
/// picture would take as a tree of objects.
void BM_BareObjects(benchmark::State& state) {
    host::Scene scene("bench", {});
    host::GameObject& parent = scene.CreateObject("parent");
    const int count = static_cast<int>(counters["objects"] > 0 ? counters["objects"] : 1);
    std::vector<double> samples;
    for (auto _ : state) {
        const Clock::time_point t = Clock::now();
        for (const auto& child : parent.Children())
            if (child->IsAlive())
                scene.Destroy(*child);
        for (int i = 0; i < count; ++i)
            scene.CreateObject("Object", &parent);
        scene.FlushDestroyed();
        const double ns = Nanoseconds(Clock::now() - t);
        state.SetIterationTime(ns * 1e-9);
        samples.push_back(ns);
    }
    medianNanoseconds["bare"] = bench::Median(samples);
}

BENCHMARK(BM_AcceptedEditEndToEnd)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameUpdateIdle)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameUpdateDragging)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SteppedFrameIdle)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRebuild)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareObjects)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv, [] {
        auto us = [](const char* label) { return medianNanoseconds[label] / 1e3; };
        std::printf("design at the default limits (40 nodes, 60 beams, 6 wheels, 4 engines), medians\n");
        std::printf("accepted edit end to end:   %8.1f us   (target <= 1000 us)\n", us("edit"));
        std::printf("per-frame update, idle:     %8.2f us   (target <= 50 us)\n", us("idle"));
        std::printf("per-frame update, dragging: %8.2f us   (target <= 50 us)\n", us("dragging"));
        std::printf("whole stepped frame, idle:  %8.2f us   (not drawn)\n", us("stepped"));
        std::printf(
            "full rebuild: %.0f parts, %.0f sprites in one batch (%.0f objects as a tree): %8.1f us\n",
            counters["groups"], counters["sprites"], counters["objects"], us("rebuild"));
        std::printf("as many bare objects:       %8.1f us   rebuild = %.1fx bare\n", us("bare"),
                    us("bare") > 0 ? us("rebuild") / us("bare") : 0.0);
    });
}
