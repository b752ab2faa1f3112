// Whole frames of the front end's pages (home, level list, settings) headless on SDL's software
// renderer, as the game runs them (update, world, GUI passes, present), at 1280 x 720 and 1920 x 1080,
// beside the same frames with the renderer's kept pictures turned off (drawing every layer every frame),
// in alternating batches.
#include "bench_main.hpp"
#include "bench_stats.hpp"
#include "game/flow/s2_front_end_controller.hpp"
#include "game/flow/s2_progress.hpp"
#include "host/gui/gui.hpp"
#include "host/gui/gui_record_lookup.hpp"
#include "host/input/input_script.hpp"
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
// Batch divides by this count, so changing it alters how many frames one sample averages over but
// not its unit: 10 frames taking 30,000 us give a sample of 3,000 us.
constexpr int FramesPerBatch = 10;

/// The front end on its own headless surface, on one page.
class FrontEndRun {
public:
    // Any failure (no platform, or no button with the wanted text) leaves `_stepper` null, and the
    // caller learns of it through Ok(). A null `button` stays on the page the front end starts on.
    FrontEndRun(host::SizeInt size, const char* button, bool kept) : _size(size) {
        std::string error;
        _platform = host::CreateHeadlessPlatform(size, error);
        if (!_platform)
            return;
        // The switch belongs to the SDL device alone, hence the cast. It is set before the first
        // frame so that warm-up and timed frames run in the same mode.
        if (auto* device = dynamic_cast<host::SdlRenderDevice*>(&_platform->Device()))
            device->SetLayerAllowed(kept);
        _scenes.Register(game::S2FrontEndController::SceneName, [this](host::Scene& scene) {
            scene.CreateObject("S2 FrontEnd").AddComponent<game::S2FrontEndController>();
        });
        _stepper = std::make_unique<host::FrameStepper>(*_platform, _scenes, _log, _resources, &_store);
        _stepper->Start(game::S2FrontEndController::SceneName);
        // Press looks the button up in the last paint's records, so frames must have been painted
        // before it is called.
        for (int i = 0; i < 3; ++i)
            _stepper->Step();
        if (button != nullptr && !Press(button))
            _stepper.reset();
        // Untimed frames after the click keep the opening of the page out of the batches. The loop
        // also tests `_stepper`, because a failed Press has just reset it.
        for (int i = 0; i < 30 && _stepper; ++i)
            _stepper->Step();
    }
    ~FrontEndRun() { _stepper.reset(); }
    bool Ok() const { return _stepper != nullptr; }

    // Returns the mean microseconds per frame. Needs Ok(), since `_stepper` is used without a
    // check.
    double Batch() {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < FramesPerBatch; ++i)
            _stepper->Step();
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
               FramesPerBatch;
    }

private:
    // A mouse click on the button showing `text`, through two real frames.
    bool Press(const char* text) {
        // This points into the GUI's own records, so the position is copied into `p` before the
        // next Step paints again.
        const host::GuiDrawRecord* button = host::FindShownText(_stepper->GetGui().LastPaintRecords(), text);
        if (button == nullptr)
            return false;
        host::InputScript script;
        // GUI rectangles measure y from the top and input positions from the bottom, so y is
        // flipped: on a 720-pixel-high surface a button at y 300 is clicked at 720 - 310 = 410.
        // The point lies 10 pixels inside the top left corner.
        const host::Vec2 p{button->rect.x + 10, static_cast<float>(_size.height) - (button->rect.y + 10)};
        const long frame = _stepper->FrameIndex();
        script.Add(frame, host::InputEvent::Mouse(host::InputEvent::Kind::MouseMove, p));
        script.Add(frame, host::InputEvent::Mouse(host::InputEvent::Kind::MouseDown, p));
        // The release comes one frame after the press, so it takes both Steps below to play the
        // whole click.
        script.Add(frame + 1, host::InputEvent::Mouse(host::InputEvent::Kind::MouseUp, p));
        _stepper->SetInputScript(&script);
        _stepper->Step();
        _stepper->Step();
        // The script is a local that the stepper was given by address, so it must be detached
        // before this method returns.
        _stepper->SetInputScript(nullptr);
        return true;
    }

    host::SizeInt _size;
    std::unique_ptr<host::Platform> _platform;
    host::PreferenceStore _store = host::PreferenceStore::OpenInMemory();
    host::Log _log;
    host::Resources _resources{std::vector<std::filesystem::path>{}};
    host::SceneLoader _scenes;
    // Declared last, and so destroyed first, because it works on the platform, scenes, log,
    // resources and store above.
    std::unique_ptr<host::FrameStepper> _stepper;
};

std::map<std::string, bench::Paired> results;

void Page(benchmark::State& state, host::SizeInt size, const char* button, const std::string& name) {
    // Both runs exist side by side so that their batches can alternate; they differ only in the
    // layer switch.
    FrontEndRun kept(size, button, true);
    FrontEndRun everything(size, button, false);
    if (!kept.Ok() || !everything.Ok()) {
        state.SkipWithError("the front end did not start or the page did not open");
        return;
    }
    bench::Paired paired;
    for (auto _ : state)
        paired = bench::ComparePairedSamples([&] { return kept.Batch(); }, [&] { return everything.Batch(); },
                                             Pairs);
    // Reached only when both runs opened their page, so a skipped page has no entry and no line in
    // the summary.
    results[name] = paired;
    state.counters["kept_ms"] = paired.subjectUs / 1000.0;
    state.counters["everything_ms"] = paired.baselineUs / 1000.0;
}

void BM_Home720(benchmark::State& state) {
    Page(state, {1280, 720}, nullptr, "home 1280x720");
}
void BM_Levels720(benchmark::State& state) {
    Page(state, {1280, 720}, "选择测试", "levels 1280x720");
}
void BM_Settings720(benchmark::State& state) {
    Page(state, {1280, 720}, "设置", "settings 1280x720");
}
void BM_Home1080(benchmark::State& state) {
    Page(state, {1920, 1080}, nullptr, "home 1920x1080");
}
void BM_Levels1080(benchmark::State& state) {
    Page(state, {1920, 1080}, "选择测试", "levels 1920x1080");
}
void BM_Settings1080(benchmark::State& state) {
    Page(state, {1920, 1080}, "设置", "settings 1920x1080");
}

// One iteration is already a full paired comparison; without the fixed count the library could
// choose to repeat it.
BENCHMARK(BM_Home720)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Levels720)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Settings720)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Home1080)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Levels1080)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Settings1080)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv, [] {
        for (const auto& [name, paired] : results)
            std::printf("front end %s: %.2f ms a frame; drawing everything %.2f ms; %s "
                        "(targets: <= 4 ms at 1280x720, <= 8 ms at 1920x1080)\n",
                        name.c_str(), paired.subjectUs / 1000.0, paired.baselineUs / 1000.0,
                        paired.RatioText().c_str());
    });
}
