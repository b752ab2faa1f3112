// Whole frames of the prototype scene headless on SDL's software renderer, as the game runs them: the
// frame with the renderer's kept layer against the same frame drawing everything every time (how it
// ran before the layer), at 1280 x 720 and 1920 x 1080; the same for a stand-in of the editor's
// assembly view (backdrop, opaque curtain and grid over the course), still and panning; the peak
// memory of a 3,000-frame run; and one PNG screenshot with the game's encoder against SDL_image's.
#include "app/app_options.hpp"
#include "app/prototype_scene.hpp"
#include "bench_main.hpp"
#include "bench_stats.hpp"
#include "game/vehicle/prototype_sprites.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"
#include "host/log/log.hpp"
#include "host/render/camera.hpp"
#include "host/render/png_writer.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/resources/resources.hpp"
#include "host/runtime/runtime.hpp"
#include "host/runtime/scene_loader.hpp"
#include "host/scene/scene.hpp"
#include "host/sdl/sdl_platforms.hpp"
#include "host/sdl/sdl_render_device.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Times pairs of variants of the same work and reports them together. main first runs the scene
// alone for the memory figures, then hands over to the benchmark runner. Each benchmark builds its
// headless runs, checks Ok(), passes two lambdas to bench::ComparePaired and files the outcome in
// the shared results map under a text key. The closing lambda in main looks those keys up again
// and prints a line for each one it finds, so a skipped benchmark leaves no line.
constexpr int Pairs = 30;
constexpr int FramesPerBatch = 8;
constexpr int WarmUpFrames = 60; // the car has landed and the layer is in use

/// One prototype scene running on its own headless surface.
struct PrototypeRun {
    // Members are destroyed in reverse order, so the runtime goes before the platform, scenes, log
    // and resources it was built on. Keep it declared last.
    std::unique_ptr<host::Platform> platform;
    host::SceneLoader scenes;
    host::Log log;
    host::Resources resources;
    std::unique_ptr<host::Runtime> runtime;

    // When the platform or the scene registration fails, the constructor returns early and runtime
    // stays null. Callers must check Ok() before the first Frame(), which dereferences it
    // unchecked.
    PrototypeRun(host::SizeInt size, bool layer) {
        std::string error;
        platform = host::CreateHeadlessPlatform(size, error);
        if (!platform || !app::RegisterPrototypeScene(scenes, app::AppOptions{}, error))
            return;
        // The pointer cast gives null for another kind of device, and the setting is then skipped
        // silently. It comes before Start so that the warm-up frames already run in the chosen
        // mode.
        if (auto* device = dynamic_cast<host::SdlRenderDevice*>(&platform->Device()))
            device->SetLayerAllowed(layer);
        runtime = std::make_unique<host::Runtime>(*platform, scenes, log, resources);
        runtime->Start(app::PrototypeSceneName);
        for (int i = 0; i < WarmUpFrames; ++i)
            runtime->RunFrame();
    }
    bool Ok() const { return runtime != nullptr; }
    void Frame() { runtime->RunFrame(); }
};

// Filled by the benchmarks and read by main, which rebuilds the keys by hand: "1280x720",
// "assembly 1280x720" and "png". A change of key format must be made in both places.
std::map<std::string, bench::Paired> results;

/// The editor's dressing as it will stand in the assembly view: the workshop backdrop, the build area,
/// the opaque curtain with its 24 grid lines following the camera, over the plain course.
class AssemblyView : public host::Component {
public:
    // Set by the scene builder once AddComponent has returned, so Awake must not depend on it;
    // Update alone reads it.
    bool pan = false;

protected:
    // Builds the objects in the order Refresh needs: camera, curtain, then lines. The closing
    // Refresh replaces the placeholder 1 x 1 scales before the first Update.
    void Awake() override {
        host::Scene& scene = GetScene();
        host::GameObject& cameraObject = scene.CreateObject("Main Camera");
        cameraObject.SetLocalPosition({1.0f, 1.4f, -10.0f});
        _camera = &cameraObject.AddComponent<host::Camera>();
        _camera->SetOrthographicSize(4.6f);
        _camera->SetMain(true);
        _camera->SetBackgroundColor(game::SciFiVisuals::Background);
        game::SciFiVisuals::CreateWorkshopBackdrop(Object(), {11.0f, 2.6f}, {36.0f, 8.4f}, -30);
        // Sorting orders -5, -4 and -3 stack the build area under the curtain and the grid lines
        // over it.
        Sprite(scene.CreateObject("Build Area"), {0.0f, 1.5f}, {8.0f, 4.0f}, {0.1f, 0.72f, 1.0f, 0.035f}, -5);
        _curtain = &scene.CreateObject("Vehicle Assembly Curtain");
        // The curtain's sprite is parented before the grid lines because Refresh finds it as
        // Children()[0]. Parenting a line first would stretch that line instead.
        Sprite(scene.CreateObject("Curtain"), {}, {1.0f, 1.0f}, {0.025f, 0.065f, 0.105f, 1.0f}, -4)
            .SetParent(_curtain);
        for (int i = 0; i < 24; ++i)
            _lines[i] =
                &Sprite(scene.CreateObject("GridLine"), {}, {1.0f, 1.0f}, {0.1f, 0.72f, 1.0f, 0.11f}, -3);
        for (host::GameObject* line : _lines)
            line->SetParent(_curtain);
        Refresh();
    }
    void Update() override {
        if (pan) {
            host::Vec3 p = _camera->Object().LocalPosition();
            // The step is per frame, not per second, so a slow renderer pans just as far as a fast
            // one: 100 frames move the camera 2 units.
            p.x += 0.02f;
            _camera->Object().SetLocalPosition(p);
        }
        // Runs after the camera has moved, so the curtain uses this frame's position. The still
        // view pays for the same layout work, which leaves the camera movement as the difference
        // between the two runs.
        Refresh();
    }

private:
    // Returns the object it was given, so a caller can chain SetParent or keep its address.
    host::GameObject& Sprite(host::GameObject& object, host::Vec2 position, host::Vec2 scale,
                             host::Color color, int order) {
        object.SetLocalPosition({position.x, position.y, 0.0f});
        object.SetLocalScale(scale);
        auto& view = object.AddComponent<host::SpriteRenderer>();
        view.SetSprite(game::PrototypeSprites::White());
        view.SetColor(color);
        view.SetSortingOrder(order);
        return object;
    }
    void Refresh() {
        // The orthographic size is half the view height: 4.6 gives h = 9.2, and a 16:9 aspect
        // gives w of about 16.36. An aspect below 1 counts as 1, so the grid is never narrower
        // than the view is high.
        const float h = 2.0f * _camera->OrthographicSize();
        const float w = h * std::max(_camera->Aspect(), 1.0f);
        const host::Vec3 c = _camera->Object().Position();
        // Moving the parent carries the sprite and all lines along, so their positions below stay
        // relative to the view centre.
        _curtain->SetPosition({c.x, c.y, 1.0f});
        // The extra 0.5 leaves a margin of 0.25 units past each edge of the view.
        _curtain->Children()[0]->SetLocalScale({w + 0.5f, h + 0.5f});
        for (int i = 0; i < 15; ++i) {
            _lines[i]->SetLocalPosition({-0.46f * w + 0.92f * w * static_cast<float>(i) / 14.0f, 0.0f, 0.0f});
            _lines[i]->SetLocalScale({0.018f, 0.78f * h});
        }
        // Nine horizontal lines fill slots 15 to 23. With h = 9.2 they run from -3.31 to 3.31,
        // 0.83 apart. Each is as long as the vertical lines' spread, while the vertical ones reach
        // 0.03 h beyond the outer rows.
        for (int j = 0; j < 9; ++j) {
            _lines[15 + j]->SetLocalPosition(
                {0.0f, -0.36f * h + 0.72f * h * static_cast<float>(j) / 8.0f, 0.0f});
            _lines[15 + j]->SetLocalScale({0.92f * w, 0.018f});
        }
    }

    host::Camera* _camera = nullptr;
    host::GameObject* _curtain = nullptr;
    host::GameObject* _lines[24] = {};
};

/// The assembly view on its own headless surface.
struct AssemblyRun {
    std::unique_ptr<host::Platform> platform;
    host::SceneLoader scenes;
    host::Log log;
    host::Resources resources;
    std::unique_ptr<host::Runtime> runtime;

    AssemblyRun(host::SizeInt size, bool pan, bool layer) {
        std::string error;
        platform = host::CreateHeadlessPlatform(size, error);
        if (!platform)
            return;
        if (auto* device = dynamic_cast<host::SdlRenderDevice*>(&platform->Device()))
            device->SetLayerAllowed(layer);
        // pan is captured by value, so the builder does not depend on the constructor's parameter
        // still existing when it is called.
        scenes.Register("Assembly", [pan](host::Scene& scene) {
            scene.CreateObject("Dressing").AddComponent<AssemblyView>().pan = pan;
        });
        runtime = std::make_unique<host::Runtime>(*platform, scenes, log, resources);
        runtime->Start("Assembly");
        for (int i = 0; i < 10; ++i)
            runtime->RunFrame();
    }
    bool Ok() const { return runtime != nullptr; }
    void Frame() { runtime->RunFrame(); }
};

void BM_AssemblyView(benchmark::State& state) {
    const host::SizeInt size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    // Both runs allow the layer, so the comparison isolates the moving camera. The still view is
    // the subject and the panning view the baseline, hence panning_ms comes from baselineUs.
    AssemblyRun still(size, false, true);
    AssemblyRun panning(size, true, true);
    if (!still.Ok() || !panning.Ok()) {
        state.SkipWithError("no headless surface");
        return;
    }
    bench::Paired r;
    for (auto _ : state)
        r = bench::ComparePaired([&] { still.Frame(); }, [&] { panning.Frame(); }, 20, 8);
    state.counters["still_ms"] = r.subjectUs / 1000;
    state.counters["panning_ms"] = r.baselineUs / 1000;
    results["assembly " + std::to_string(size.width) + "x" + std::to_string(size.height)] = r;
}
// One iteration is enough because ComparePaired repeats the work itself; further iterations would
// only overwrite r.
BENCHMARK(BM_AssemblyView)->Args({1280, 720})->Args({1920, 1080})->Iterations(1)->Unit(benchmark::kSecond);

void BM_PrototypeFrame(benchmark::State& state) {
    const host::SizeInt size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    PrototypeRun layered(size, true);
    PrototypeRun plain(size, false);
    if (!layered.Ok() || !plain.Ok()) {
        state.SkipWithError("no headless prototype scene");
        return;
    }
    bench::Paired r;
    // The first lambda fills subjectUs and the second baselineUs. Swapping them would swap the
    // counters and the printed columns. Times are in microseconds, hence the division by 1000.
    for (auto _ : state)
        r = bench::ComparePaired([&] { layered.Frame(); }, [&] { plain.Frame(); }, Pairs, FramesPerBatch);
    state.counters["layer_ms"] = r.subjectUs / 1000;
    state.counters["redraw_ms"] = r.baselineUs / 1000;
    state.counters["ratio"] = r.ratio;
    results[std::to_string(size.width) + "x" + std::to_string(size.height)] = r;
}
BENCHMARK(BM_PrototypeFrame)->Args({1280, 720})->Args({1920, 1080})->Iterations(1)->Unit(benchmark::kSecond);

void BM_ScreenshotPng(benchmark::State& state) {
    PrototypeRun run({1280, 720}, true);
    host::Image image;
    // Ok() is tested first because the next operand dereferences the runtime. That operand also
    // renders the frame that fills the image.
    if (!run.Ok() || !run.runtime->RunFrame(&image) || image.width == 0) {
        state.SkipWithError("no frame to save");
        return;
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    // The process id keeps benchmark processes running at the same time from writing to each
    // other's files.
    const std::string own = (folder / ("bench_frame_own_" + std::to_string(getpid()) + ".png")).string();
    const std::string sdl = (folder / ("bench_frame_sdl_" + std::to_string(getpid()) + ".png")).string();
    // The surface borrows the pixels instead of copying them, so image must outlive it and keep
    // its buffer. The pitch is four bytes per pixel, 5120 for a width of 1280, and RGBA32 means R,
    // G, B, A in memory on either byte order.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height,
                                                              32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    bench::Paired r;
    for (auto _ : state)
        r = bench::ComparePaired([&] { host::WritePng(image, own); },
                                 [&] { IMG_SavePNG(surface, sdl.c_str()); }, 12, 2);
    SDL_FreeSurface(surface);
    state.counters["own_ms"] = r.subjectUs / 1000;
    state.counters["sdl_image_ms"] = r.baselineUs / 1000;
    // Sizes are read after the timing and before the files are removed. The counters keep
    // fractions of a KB, while the label rounds down.
    state.counters["own_kb"] = static_cast<double>(std::filesystem::file_size(own)) / 1024;
    state.counters["sdl_image_kb"] = static_cast<double>(std::filesystem::file_size(sdl)) / 1024;
    state.SetLabel("file sizes in KB: own " + std::to_string(std::filesystem::file_size(own) / 1024) +
                   ", SDL_image " + std::to_string(std::filesystem::file_size(sdl) / 1024));
    std::filesystem::remove(own);
    std::filesystem::remove(sdl);
    results["png"] = r;
}
BENCHMARK(BM_ScreenshotPng)->Iterations(1)->Unit(benchmark::kMillisecond);

/// VmRSS and VmHWM of this process in KB.
std::pair<long, long> Memory() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // Both stay 0 when the file cannot be opened or lacks the line. rfind with position 0 tests
    // for a prefix, substr(6) drops the six-character tag, and stol skips the padding and stops
    // before the unit.
    long rss = 0, peak = 0;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            rss = std::stol(line.substr(6));
        else if (line.rfind("VmHWM:", 0) == 0)
            peak = std::stol(line.substr(6));
    return {rss, peak};
}

/// A 3,000-frame run at 1280 x 720 before anything else in the process, so the peak is its own.
void ReportMemory() {
    PrototypeRun run({1280, 720}, true);
    if (!run.Ok())
        return;
    std::printf("3,000-frame prototype run at 1280x720, memory of the process:\n");
    // Counting starts at 60 because the constructor has already run the warm-up. Reports come at
    // 500, 1000 and so on up to 3000, six in all.
    for (long frame = WarmUpFrames; frame < 3000;) {
        run.Frame();
        if (++frame % 500 == 0) {
            const auto [rss, peak] = Memory();
            std::printf("  frame %4ld: resident %.1f MB, peak %.1f MB\n", frame, rss / 1024.0, peak / 1024.0);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    ReportMemory();
    return bench::Main(argc, argv, [] {
        // count is checked first because operator[] would insert an empty entry for a benchmark
        // that was filtered out or skipped. The target is printed for comparison and does not
        // affect the outcome.
        for (const char* size : {"1280x720", "1920x1080"})
            if (results.count(size) != 0)
                std::printf("prototype frame %s: with layer %.2f ms, redrawing everything %.2f ms, ratio %s "
                            "(target <= %s ms)\n",
                            size, results[size].subjectUs / 1000, results[size].baselineUs / 1000,
                            results[size].RatioText().c_str(), std::string(size) == "1280x720" ? "6" : "12");
        for (const char* size : {"1280x720", "1920x1080"}) {
            const std::string key = std::string("assembly ") + size;
            if (results.count(key) != 0)
                std::printf("assembly view stand-in %s: still %.2f ms, panning every frame %.2f ms\n", size,
                            results[key].subjectUs / 1000, results[key].baselineUs / 1000);
        }
        if (results.count("png") != 0)
            std::printf(
                "PNG screenshot 1280x720: own encoder %.1f ms, SDL_image %.1f ms, ratio %s (target <= 15 "
                "ms)\n",
                results["png"].subjectUs / 1000, results["png"].baselineUs / 1000,
                results["png"].RatioText().c_str());
    });
}
