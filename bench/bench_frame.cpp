// Whole frames of the prototype scene headless on SDL's software renderer, as the game runs them: the
// frame with the renderer's kept layer against the same frame drawing everything every time (how it
// ran before the layer), at 1280 x 720 and 1920 x 1080; the peak memory of a 3,000-frame run; and one
// PNG screenshot with the game's encoder against SDL_image's.
#include "app/app_options.hpp"
#include "app/prototype_scene.hpp"
#include "bench_main.hpp"
#include "bench_stats.hpp"
#include "host/log/log.hpp"
#include "host/render/png_writer.hpp"
#include "host/resources/resources.hpp"
#include "host/runtime/runtime.hpp"
#include "host/runtime/scene_loader.hpp"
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

constexpr int Pairs = 30;
constexpr int FramesPerBatch = 8;
constexpr int WarmUpFrames = 60; // the car has landed and the layer is in use

/// One prototype scene running on its own headless surface.
struct PrototypeRun {
    std::unique_ptr<host::Platform> platform;
    host::SceneLoader scenes;
    host::Log log;
    host::Resources resources;
    std::unique_ptr<host::Runtime> runtime;

    PrototypeRun(host::SizeInt size, bool layer) {
        std::string error;
        platform = host::CreateHeadlessPlatform(size, error);
        if (!platform || !app::RegisterPrototypeScene(scenes, app::AppOptions{}, error))
            return;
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

std::map<std::string, bench::Paired> results;

void BM_PrototypeFrame(benchmark::State& state) {
    const host::SizeInt size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    PrototypeRun layered(size, true);
    PrototypeRun plain(size, false);
    if (!layered.Ok() || !plain.Ok()) {
        state.SkipWithError("no headless prototype scene");
        return;
    }
    bench::Paired r;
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
    if (!run.Ok() || !run.runtime->RunFrame(&image) || image.width == 0) {
        state.SkipWithError("no frame to save");
        return;
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string own = (folder / ("bench_frame_own_" + std::to_string(getpid()) + ".png")).string();
    const std::string sdl = (folder / ("bench_frame_sdl_" + std::to_string(getpid()) + ".png")).string();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height,
                                                              32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    bench::Paired r;
    for (auto _ : state)
        r = bench::ComparePaired([&] { host::WritePng(image, own); },
                                 [&] { IMG_SavePNG(surface, sdl.c_str()); }, 12, 2);
    SDL_FreeSurface(surface);
    state.counters["own_ms"] = r.subjectUs / 1000;
    state.counters["sdl_image_ms"] = r.baselineUs / 1000;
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
    long rss = 0, peak = 0;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            rss = std::stol(line.substr(6));
        else if (line.rfind("VmHWM:", 0) == 0)
            peak = std::stol(line.substr(6));
    }
    return {rss, peak};
}

/// A 3,000-frame run at 1280 x 720 before anything else in the process, so the peak is its own.
void ReportMemory() {
    PrototypeRun run({1280, 720}, true);
    if (!run.Ok())
        return;
    std::printf("3,000-frame prototype run at 1280x720, memory of the process:\n");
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
        for (const char* size : {"1280x720", "1920x1080"})
            if (results.count(size) != 0)
                std::printf("prototype frame %s: with layer %.2f ms, redrawing everything %.2f ms, ratio %s "
                            "(target <= %s ms)\n",
                            size, results[size].subjectUs / 1000, results[size].baselineUs / 1000,
                            results[size].RatioText().c_str(), std::string(size) == "1280x720" ? "6" : "12");
        if (results.count("png") != 0)
            std::printf(
                "PNG screenshot 1280x720: own encoder %.1f ms, SDL_image %.1f ms, ratio %s (target <= 15 "
                "ms)\n",
                results["png"].subjectUs / 1000, results["png"].baselineUs / 1000,
                results["png"].RatioText().c_str());
    });
}
