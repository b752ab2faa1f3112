// The prototype scene in a real window without vsync, under a virtual display: the frame rate the
// running-deadline pacing holds over ten seconds and how much of a core the main thread uses, against
// the old pacing (sleep the rest of the frame, truncated to whole milliseconds) in the same run.
#include "app/prototype_scene.hpp"
#include "fixtures/virtual_display.hpp"
#include "host/log/log.hpp"
#include "host/resources/resources.hpp"
#include "host/runtime/runtime.hpp"
#include "host/runtime/scene_loader.hpp"
#include "host/sdl/sdl_platforms.hpp"

#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

constexpr int TargetFrameRate = 60;
constexpr long WarmUpFrames = 30;
constexpr long MeasuredFrames = 600; // ten seconds at 60 fps

/// The window platform with the pacing the game had before: the rest of the frame as one sleep,
/// truncated to whole milliseconds.
class TruncatingPacing final : public host::Platform {
public:
    explicit TruncatingPacing(host::Platform& inner) : _inner(inner), _last(SDL_GetPerformanceCounter()) {}
    bool PollEvents(std::vector<host::InputEvent>& out) override { return _inner.PollEvents(out); }
    host::RenderDevice& Device() override { return _inner.Device(); }
    host::SizeInt DrawableSize() const override { return _inner.DrawableSize(); }
    float FrameSeconds() override {
        _last = SDL_GetPerformanceCounter();
        return _inner.FrameSeconds();
    }
    void PaceFrame(int targetFrameRate) override {
        const double frame = 1.0 / targetFrameRate;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - _last) /
                             static_cast<double>(SDL_GetPerformanceFrequency());
        if (spent < frame)
            SDL_Delay(static_cast<Uint32>((frame - spent) * 1000.0));
    }
    void SetKeepAwake(bool on) override { _inner.SetKeepAwake(on); }
    bool IsHeadless() const override { return false; }

private:
    host::Platform& _inner;
    std::uint64_t _last;
};

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct PacingResult {
    double framesPerSecond = 0;
    double cpuShare = 0; // main thread's CPU time over wall time
};

PacingResult Measure(host::Platform& platform) {
    host::SceneLoader scenes;
    scenes.Register(app::PrototypeSceneName,
                    [](host::Scene& scene) { app::BuildPrototypeScene(scene, game::S0Scenario::Flat); });
    host::Log log;
    host::Resources resources;
    host::Runtime runtime(platform, scenes, log, resources);
    runtime.Start(app::PrototypeSceneName);
    runtime.GetScreen().SetTargetFrameRate(TargetFrameRate);
    runtime.Run(WarmUpFrames, {});
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    runtime.Run(WarmUpFrames + MeasuredFrames, {});
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {static_cast<double>(MeasuredFrames) / wall, (ThreadCpuSeconds() - cpuStart) / wall};
}

} // namespace

int main() {
    test::VirtualDisplaySession display;
    if (!display.Started()) {
        std::printf("bench_frame_pacing: skipped, no virtual display: %s\n", display.Reason().c_str());
        return 0;
    }

    host::WindowFailure failure;
    host::PlatformInfo info;
    std::unique_ptr<host::Platform> window =
        host::CreateWindowPlatform({"Vantorel pacing", {640, 360}, false, false}, failure, &info);
    if (!window) {
        std::printf("bench_frame_pacing: skipped, no window: %s\n", failure.message.c_str());
        return 0;
    }
    std::printf("%s, %ld frames at a target of %d fps\n", info.Summary().c_str(), MeasuredFrames,
                TargetFrameRate);
    const PacingResult paced = Measure(*window);
    TruncatingPacing truncating(*window);
    const PacingResult baseline = Measure(truncating);
    std::printf("running deadline      %7.3f fps  main thread %5.1f%% of a core\n", paced.framesPerSecond,
                paced.cpuShare * 100.0);
    std::printf("truncated ms (before) %7.3f fps  main thread %5.1f%% of a core\n", baseline.framesPerSecond,
                baseline.cpuShare * 100.0);
    std::printf("error against %d fps: %.3f now, %.3f before\n", TargetFrameRate,
                paced.framesPerSecond - TargetFrameRate, baseline.framesPerSecond - TargetFrameRate);
    return 0;
}
