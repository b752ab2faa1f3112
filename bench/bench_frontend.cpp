// Cold start of the game on its front end, and the front end's steady GUI pass.
//
// Cold start: the real binary started headless on a fresh data folder until its first front-end frame
// is presented and the process has ended (`--frames 1`), against two baselines from the same run: the
// binary printing its usage (process start and linking only) and the host demo scene's first frame
// (the same window-less pipeline with fonts and a store, but no front end). Where the time goes: this
// benchmark started again as a child in `--phases` mode, which repeats the game's start-up step by step
// with a clock between the steps, from fresh, once per child.
//
// Steady state: the home and level pages' frame on the software renderer, and the GUI pass alone on a
// device that draws nothing (the front end's own cost), both against the first pass of a fresh scene.
#include "bench_stats.hpp"
#include "fixtures/temp_folder.hpp"
#include "game/flow/front_end_styles.hpp"
#include "game/flow/level_thumbnail.hpp"
#include "game/flow/s2_front_end_controller.hpp"
#include "game/flow/s2_progress.hpp"
#include "host/gui/gui.hpp"
#include "host/gui/gui_record_lookup.hpp"
#include "host/log/log.hpp"
#include "host/platform/null_platform.hpp"
#include "host/prefs/preference_store.hpp"
#include "host/resources/resources.hpp"
#include "host/runtime/frame_stepper.hpp"
#include "host/scene/scene.hpp"
#include "host/sdl/sdl_platforms.hpp"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

std::filesystem::path SelfPath() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error);
}

std::filesystem::path GameBinary() {
    return SelfPath().parent_path() / "vantorel";
}

std::filesystem::path FreshFolder() {
    return fixtures::MakeTempFolder("bench");
}

/// Wall time of one command, in milliseconds; negative when it failed.
double TimeCommand(const std::string& command) {
    const auto start = Clock::now();
    const int status = std::system(command.c_str());
    const auto stop = Clock::now();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Ms(start, stop) : -1.0;
}

std::string Quote(const std::filesystem::path& p) {
    return "\"" + p.string() + "\"";
}

void RunProcess(benchmark::State& state, const std::string& arguments, bool freshData) {
    std::vector<double> samples;
    for (auto _ : state) {
        std::filesystem::path data;
        if (freshData)
            data = FreshFolder();
        const std::string command = Quote(GameBinary()) + " " + arguments +
                                    (freshData ? " --data-dir " + Quote(data) : std::string()) +
                                    " >/dev/null 2>&1";
        const double ms = TimeCommand(command);
        if (freshData) {
            std::error_code error;
            std::filesystem::remove_all(data, error);
        }
        if (ms < 0) {
            state.SkipWithError(("failed: " + command).c_str());
            return;
        }
        samples.push_back(ms);
    }
    state.counters["median_ms"] = bench::Median(samples);
    state.counters["min_ms"] = samples.front();
    state.counters["max_ms"] = samples.back();
}

void BM_ColdStartFrontEnd(benchmark::State& state) {
    RunProcess(state, "--headless --frames 1 --window 1280x720", true);
}
void BM_ColdStartBaselineUsage(benchmark::State& state) {
    RunProcess(state, "--help", false);
}
void BM_ColdStartBaselineHostDemo(benchmark::State& state) {
    RunProcess(state, "--headless --frames 1 --window 1280x720 --scene HostDemo", true);
}

// ---- phases, in a child process -------------------------------------------------------------------

const char* const PhaseNames[] = {"main",        "fonts_check", "platform",   "store",       "stepper",
                                  "scene_start", "styles_kit",  "thumbnails", "first_frame", "second_frame"};

/// Repeats the game's start-up on the front end with a clock between its steps; prints one line of
/// milliseconds per phase. "main" is the time from process start to main, read from /proc.
int RunPhases() {
    std::vector<double> ms;
    // Time since the process started: its start tick from /proc/self/stat against the uptime.
    {
        double uptime = 0;
        if (FILE* f = std::fopen("/proc/uptime", "r")) {
            if (std::fscanf(f, "%lf", &uptime) != 1)
                uptime = 0;
            std::fclose(f);
        }
        unsigned long long startTicks = 0;
        if (FILE* f = std::fopen("/proc/self/stat", "r")) {
            char buffer[1024] = {};
            const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
            std::fclose(f);
            const char* p = std::strrchr(buffer, ')');
            int field = 2;
            for (; p != nullptr && p < buffer + n && field < 22; ++p)
                if (*p == ' ')
                    ++field;
            if (p != nullptr)
                startTicks = std::strtoull(p, nullptr, 10);
        }
        ms.push_back((uptime - static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK))) *
                     1000.0);
    }

    auto t = Clock::now();
    auto lap = [&t, &ms] {
        const auto now = Clock::now();
        ms.push_back(Ms(t, now));
        t = now;
    };
    if (host::Gui::CheckFonts())
        return 1;
    lap();
    std::string error;
    auto platform = host::CreateHeadlessPlatform({1280, 720}, error);
    if (!platform)
        return 1;
    lap();
    const std::filesystem::path data = FreshFolder();
    auto prefs = host::PreferenceStore::Open(data / host::PreferenceStore::FileName);
    lap();
    host::Log log;
    host::Resources resources;
    host::SceneLoader loader;
    loader.Register(game::S2FrontEndController::SceneName, [](host::Scene& scene) {
        scene.CreateObject("S2 FrontEnd").AddComponent<game::S2FrontEndController>();
    });
    auto stepper = std::make_unique<host::FrameStepper>(*platform, loader, log, resources, &prefs);
    lap();
    stepper->Start(game::S2FrontEndController::SceneName);
    lap();
    {
        // The same table a second time, outside the scene: what the first pass spends on styles alone.
        game::FrontEndStyles styles;
        styles.EnsureStyles(720, host::GuiSkin::MakeDefault());
        benchmark::DoNotOptimize(styles.levelThumbnails[3].get());
    }
    lap();
    for (int id = 1; id <= 4; ++id)
        benchmark::DoNotOptimize(game::LevelThumbnail::CreateLevelThumbnail(id).get());
    lap();
    stepper->Step(host::FrameDrawing::Draw);
    lap();
    stepper->Step(host::FrameDrawing::Draw);
    lap();
    const bool shown = host::FindShownText(stepper->GetGui().LastPaintRecords(), "选择测试") != nullptr;
    stepper.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    if (!shown)
        return 1;
    for (double v : ms)
        std::printf("%.3f ", v);
    std::printf("\n");
    return 0;
}

void BM_ColdStartPhases(benchmark::State& state) {
    constexpr std::size_t Count = std::size(PhaseNames);
    std::vector<std::vector<double>> phases(Count);
    for (auto _ : state) {
        const std::string command = Quote(SelfPath()) + " --phases";
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            state.SkipWithError("cannot start the phase child");
            return;
        }
        char line[512] = {};
        const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
        if (pclose(pipe) != 0 || !read) {
            state.SkipWithError("the phase child failed");
            return;
        }
        std::istringstream in(line);
        for (std::size_t i = 0; i < Count; ++i) {
            double v = 0;
            in >> v;
            phases[i].push_back(v);
        }
    }
    for (std::size_t i = 0; i < Count; ++i)
        state.counters[std::string(PhaseNames[i]) + "_ms"] = bench::Median(phases[i]);
}

// ---- steady state ---------------------------------------------------------------------------------

/// The front end on a stepper, on the software renderer or on a device that draws nothing.
struct FrontEndRig {
    explicit FrontEndRig(bool software) : prefs(host::PreferenceStore::OpenInMemory()) {
        std::string error;
        if (software)
            platform = host::CreateHeadlessPlatform({1920, 1080}, error);
        else
            platform = std::make_unique<host::NullPlatform>(host::SizeInt{1920, 1080});
        loader.Register(game::S2FrontEndController::SceneName, [this](host::Scene& scene) {
            controller = &scene.CreateObject("S2 FrontEnd").AddComponent<game::S2FrontEndController>();
        });
        if (platform) {
            stepper = std::make_unique<host::FrameStepper>(*platform, loader, log, resources, &prefs);
            stepper->Start(game::S2FrontEndController::SceneName);
        }
    }
    ~FrontEndRig() { stepper.reset(); }
    /// One GUI pass of the frame: only the paint pass when no pointer moved.
    double TimedPass() {
        const auto start = Clock::now();
        stepper->GetGui().RunPasses(*stepper->CurrentScene());
        return Ms(start, Clock::now()) * 1000.0;
    }

    host::PreferenceStore prefs;
    std::unique_ptr<host::Platform> platform;
    host::Log log;
    host::Resources resources{std::vector<std::filesystem::path>{}};
    host::SceneLoader loader;
    std::unique_ptr<host::FrameStepper> stepper;
    game::S2FrontEndController* controller = nullptr;
};

void SteadyPass(benchmark::State& state, bool software, bool levels) {
    FrontEndRig rig(software);
    if (!rig.stepper) {
        state.SkipWithError("no headless platform");
        return;
    }
    rig.stepper->Step(host::FrameDrawing::Skip); // starts the controller; no pass painted yet
    const double first = rig.TimedPass();
    if (levels) {
        // The level page's first pass: press "选择测试" through one real frame pair.
        const host::GuiDrawRecord* button =
            host::FindShownText(rig.stepper->GetGui().LastPaintRecords(), "选择测试");
        if (button == nullptr) {
            state.SkipWithError("no levels button");
            return;
        }
        host::InputScript script;
        const host::Vec2 p{button->rect.x + 10, 1080 - (button->rect.y + 10)};
        const long frame = rig.stepper->FrameIndex();
        script.Add(frame, host::InputEvent::Mouse(host::InputEvent::Kind::MouseMove, p));
        script.Add(frame, host::InputEvent::Mouse(host::InputEvent::Kind::MouseDown, p));
        script.Add(frame + 1, host::InputEvent::Mouse(host::InputEvent::Kind::MouseUp, p));
        rig.stepper->SetInputScript(&script);
        rig.stepper->Step();
        rig.stepper->Step();
        rig.stepper->SetInputScript(nullptr);
        if (rig.controller->CurrentPage() != game::S2FrontEndController::Page::Levels) {
            state.SkipWithError("the level page did not open");
            return;
        }
    }
    std::vector<double> samples;
    for (auto _ : state)
        samples.push_back(rig.TimedPass());
    state.counters["first_pass_us"] = first;
    state.counters["median_us"] = bench::Median(samples);
    state.counters["elements"] = static_cast<double>(rig.stepper->GetGui().LastPaintRecords().size());
}

void BM_HomeSteadySoftware(benchmark::State& state) {
    SteadyPass(state, true, false);
}
void BM_HomeSteadyOwnCost(benchmark::State& state) {
    SteadyPass(state, false, false);
}
void BM_LevelsSteadySoftware(benchmark::State& state) {
    SteadyPass(state, true, true);
}
void BM_LevelsSteadyOwnCost(benchmark::State& state) {
    SteadyPass(state, false, true);
}

BENCHMARK(BM_ColdStartBaselineUsage)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartBaselineHostDemo)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartFrontEnd)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartPhases)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeSteadySoftware)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HomeSteadyOwnCost)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelsSteadySoftware)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelsSteadyOwnCost)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--phases") == 0)
        return RunPhases();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
