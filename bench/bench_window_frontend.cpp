// The front end's home page in a real 1280 x 720 window without vsync under a virtual display (the
// accelerated renderer, OpenGL on a rasteriser that runs on the CPU): the frame rate over ten seconds at a
// target of 60 fps and the share of a core the main thread and the whole process (the rasteriser's
// threads included) use, with the kept whole-frame picture and, in the same run, without it.
#include "fixtures/virtual_display.hpp"
#include "game/flow/s2_front_end_controller.hpp"
#include "game/flow/s2_progress.hpp"
#include "host/log/log.hpp"
#include "host/prefs/preference_store.hpp"
#include "host/resources/resources.hpp"
#include "host/runtime/runtime.hpp"
#include "host/runtime/scene_loader.hpp"
#include "host/scene/scene.hpp"
#include "host/sdl/sdl_platforms.hpp"
#include "host/sdl/sdl_render_device.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int TargetFrameRate = 60;
constexpr long WarmUpFrames = 60;
constexpr long MeasuredFrames = 600; // ten seconds at 60 fps

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Result {
    double framesPerSecond = 0;
    double mainThread = 0; // shares of a core
    double process = 0;
};

Result Measure(host::Platform& platform) {
    host::PreferenceStore store = host::PreferenceStore::OpenInMemory();
    host::SceneLoader scenes;
    scenes.Register(game::S2FrontEndController::SceneName, [](host::Scene& scene) {
        scene.CreateObject("S2 FrontEnd").AddComponent<game::S2FrontEndController>();
    });
    host::Log log;
    host::Resources resources{std::vector<std::filesystem::path>{}};
    Result result;
    {
        host::Runtime runtime(platform, scenes, log, resources, &store);
        runtime.Start(game::S2FrontEndController::SceneName);
        runtime.GetScreen().SetTargetFrameRate(TargetFrameRate);
        runtime.Run(WarmUpFrames, {});
        const auto start = std::chrono::steady_clock::now();
        const double threadStart = ThreadCpuSeconds();
        const double processStart = ProcessCpuSeconds();
        runtime.Run(WarmUpFrames + MeasuredFrames, {});
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        result = {static_cast<double>(MeasuredFrames) / wall, (ThreadCpuSeconds() - threadStart) / wall,
                  (ProcessCpuSeconds() - processStart) / wall};
    }
    return result;
}

} // namespace

int main() {
    test::VirtualDisplay display;
    if (!display.Started()) {
        std::printf("bench_window_frontend: skipped, no virtual display: %s\n", display.Reason().c_str());
        return 0;
    }
    test::ScopedEnvironment onDisplay("DISPLAY", display.Name().c_str());
    test::ScopedEnvironment noWayland("WAYLAND_DISPLAY", nullptr);
    test::ScopedEnvironment x11("SDL_VIDEODRIVER", "x11");

    host::WindowFailure failure;
    host::PlatformInfo info;
    std::unique_ptr<host::Platform> window =
        host::CreateWindowPlatform({"Vantorel front end", {1280, 720}, false, false}, failure, &info);
    if (!window) {
        std::printf("bench_window_frontend: skipped, no window: %s\n", failure.message.c_str());
        return 0;
    }
    auto* device = dynamic_cast<host::SdlRenderDevice*>(&window->Device());
    std::printf("%s, %ld frames at a target of %d fps\n", info.Summary().c_str(), MeasuredFrames,
                TargetFrameRate);
    const Result kept = Measure(*window);
    if (device != nullptr)
        device->SetLayerAllowed(false);
    const Result everything = Measure(*window);
    std::printf("kept picture       %7.3f fps  main thread %5.1f%%, process %5.1f%% of a core (target 60 fps "
                "at <= 35 %%)\n",
                kept.framesPerSecond, kept.mainThread * 100.0, kept.process * 100.0);
    std::printf("drawing everything %7.3f fps  main thread %5.1f%%, process %5.1f%% of a core\n",
                everything.framesPerSecond, everything.mainThread * 100.0, everything.process * 100.0);
    return 0;
}
