// The game in a real 1280 x 720 window without vsync under a virtual display, at a target of 60 fps: the
// frame rate and the share of a core the main thread, the whole process (a CPU rasteriser's threads
// included) and the X server use, on the renderer the game picks there and on the accelerated one it
// turns down (OpenGL on a rasteriser that runs on the CPU). The front end's home page with its kept
// whole-frame picture and, in the same run, without it; the editor's still assembly view and its test
// run in motion.
#include "fixtures/bare_front_end_scene.hpp"
#include "fixtures/headless_editor.hpp"
#include "fixtures/reference_designs.hpp"
#include "fixtures/virtual_display.hpp"
#include "game/build/editor/s1_build_editor_controller.hpp"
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
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int TargetFrameRate = 60;
constexpr long WarmUpFrames = 60;
constexpr long MeasuredFrames = 600; // ten seconds at 60 fps
constexpr long EditorFrames = 300;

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

// Another process's CPU time from /proc, in clock ticks (10 ms); 0 when it cannot be read.
double OtherProcessCpuSeconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto paren = text.rfind(')');
    if (paren == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(paren + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) // utime, stime
            ticks += std::stod(field);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Result {
    double framesPerSecond = 0;
    double mainThread = 0; // shares of a core
    double process = 0;
    double server = 0;
};

/// Times `frames` paced frames of `frame`.
Result Time(long frames, pid_t server, const std::function<void()>& frame) {
    const auto start = std::chrono::steady_clock::now();
    const double threadStart = ThreadCpuSeconds();
    const double processStart = ProcessCpuSeconds();
    const double serverStart = OtherProcessCpuSeconds(server);
    for (long i = 0; i < frames; ++i)
        frame();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {static_cast<double>(frames) / wall, (ThreadCpuSeconds() - threadStart) / wall,
            (ProcessCpuSeconds() - processStart) / wall,
            (OtherProcessCpuSeconds(server) - serverStart) / wall};
}

std::unique_ptr<host::Platform> OpenWindow(host::RendererChoice::Kind kind, host::PlatformInfo& info) {
    host::WindowOptions options{"Vantorel", {1280, 720}, false, false};
    options.renderer.kind = kind;
    options.renderer.source = "bench";
    host::WindowFailure failure;
    std::unique_ptr<host::Platform> window = host::CreateWindowPlatform(options, failure, &info);
    if (!window)
        std::printf("no window: %s\n", failure.message.c_str());
    return window;
}

void SetKept(host::Platform& platform, bool kept) {
    if (auto* device = dynamic_cast<host::SdlRenderDevice*>(&platform.Device()))
        device->SetLayerAllowed(kept);
}

Result FrontEnd(host::Platform& platform, pid_t server) {
    host::PreferenceStore store = host::PreferenceStore::OpenInMemory();
    host::SceneLoader scenes;
    fixtures::RegisterBareFrontEnd(scenes);
    host::Log log;
    host::Resources resources{std::vector<std::filesystem::path>{}};
    host::Runtime runtime(platform, scenes, log, resources, &store);
    runtime.Start(game::S2FrontEndController::SceneName);
    runtime.GetScreen().SetTargetFrameRate(TargetFrameRate);
    runtime.Run(WarmUpFrames, {});
    long end = WarmUpFrames;
    return Time(MeasuredFrames, server, [&] { runtime.Run(++end, {}); }); // one paced frame a call
}

/// The editor on level 1 with the example car, still or launched; a run that ends starts over at once.
Result Editor(std::unique_ptr<host::Platform> platform, bool launched, pid_t server) {
    host::Platform& window = *platform;
    fixtures::HeadlessEditor run(std::move(platform), fixtures::ExampleCarDesign(1));
    if (!run.Started() || !run.Editor())
        return {};
    if (launched)
        run.Editor()->Launch();
    auto frame = [&] {
        if (launched && run.Editor()->RunStatus().finished)
            run.Editor()->RestartSimulation();
        run.Stepper().Step();
        window.PaceFrame(TargetFrameRate);
    };
    for (long i = 0; i < WarmUpFrames; ++i)
        frame();
    return Time(EditorFrames, server, frame);
}

void Print(const char* what, const Result& r) {
    std::printf("  %-30s %7.3f fps  main thread %5.1f%%, process %5.1f%%, X server %5.1f%% of a core\n", what,
                r.framesPerSecond, r.mainThread * 100.0, r.process * 100.0, r.server * 100.0);
}

} // namespace

int main() {
    test::VirtualDisplaySession display;
    if (!display.Started()) {
        std::printf("bench_window_frontend: skipped, no virtual display: %s\n", display.Reason().c_str());
        return 0;
    }
    const pid_t server = display.ServerPid();
    std::printf("1280x720 window, %ld frames (editor: %ld) at a target of %d fps; target: 60 fps at <= 35 %% "
                "of a core for the whole process\n",
                MeasuredFrames, EditorFrames, TargetFrameRate);
    using Kind = host::RendererChoice::Kind;
    for (Kind kind : {Kind::Auto, Kind::Accelerated}) {
        host::PlatformInfo info;
        std::unique_ptr<host::Platform> window = OpenWindow(kind, info);
        if (!window)
            return 0;
        std::printf("%s:\n  %s\n", kind == Kind::Auto ? "the game's choice" : "accelerated, forced",
                    info.Summary().c_str());
        Print("front end, kept picture", FrontEnd(*window, server));
        SetKept(*window, false);
        Print("front end, drawing everything", FrontEnd(*window, server));
        window.reset();
        host::PlatformInfo ignored;
        Print("editor, still", Editor(OpenWindow(kind, ignored), false, server));
        Print("editor, test run in motion", Editor(OpenWindow(kind, ignored), true, server));
    }
    return 0;
}
