// Cost of one GUI paint pass of a busy screen: 150 elements (panels, icons, labels, buttons) showing
// 60 distinct strings. The baseline is the first pass, which renders every string; the steady state
// finds them all cached. Both run on the software renderer at 1920 x 1080 and on a device that draws
// nothing, which leaves the GUI's own cost.
#include "bench_main.hpp"
#include "bench_stats.hpp"
#include "host/gui/gui_fixture.hpp"
#include "host/sdl/sdl_platforms.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using host::testing::GuiRig;
using host::testing::RecordingDevice;

constexpr host::SizeInt ScreenSize{1920, 1080};
// Each string is drawn twice, as a label and as a button, so this count fixes 120 of the 150
// elements that RunPaintPasses checks for.
constexpr int DistinctStrings = 60;

// Keys are "first/" or "steady/" followed by the device's name; main rebuilds the same keys to
// find the figures.
std::map<std::string, double> medians; // microseconds, by benchmark

// SetGeneration picks from these with `i % 10`, so the table must keep at least ten entries.
const char* const Phrases[] = {"车辆改造舱",       "发车测试  ▶",   "预算  38.5 / 40", "轮胎接口",
                               "重心位于轮胎之间", "已获星级  7 ★", "← 选关",          "智能校正",
                               "检查点 2/3",       "工程分"};

/// 20 panels, 10 icons, 60 labels and 60 buttons; label i and button i show string i.
class BusyScreen {
public:
    explicit BusyScreen(host::Gui& gui) {
        // The styles are copied out of the skin, so the changes below apply to this screen and
        // leave the skin as it was.
        panel = gui.Skin().box;
        panel.name = "_glassPanel";
        panel.normal.background = host::testing::FlatTexture({0.025f, 0.065f, 0.12f, 0.88f}, "Glass");
        panel.padding = {};
        label = gui.Skin().label;
        label.name = "_body";
        label.fontSize = 17;
        label.alignment = host::TextAnchor::MiddleLeft;
        label.clipping = host::TextClipping::Clip;
        button = gui.Skin().button;
        button.name = "_primary";
        button.fontSize = 17;
        button.fontStyle = host::FontStyle::Bold;
        icon = std::make_shared<host::Texture2D>(96, 96, "PartIcon_Engine");
        // Draw indexes `strings` without a check, so the list must be filled before the first
        // pass.
        SetGeneration(0);
    }

    /// Another generation shows 60 strings never seen before.
    void SetGeneration(long generation) {
        // The number at the end makes every string unique: strings 3 and 13 share a phrase but end
        // in 3 and 13. Generations are 100 apart and hold 60 strings, so their numbers cannot
        // meet: generation 1 uses 100 to 159, generation 2 uses 200 to 259.
        strings.clear();
        for (int i = 0; i < DistinctStrings; ++i)
            strings.push_back(std::string(Phrases[i % 10]) + "  " + std::to_string(generation * 100 + i));
    }

    void Draw(host::Gui& gui) const {
        // Five columns by four rows: panel 7 is in column 2, row 1, at x 780, y 290.
        for (int i = 0; i < 20; ++i)
            gui.Box({40.0f + (i % 5) * 370.0f, 40.0f + (i / 5) * 250.0f, 340, 110}, panel);
        for (int i = 0; i < 10; ++i)
            gui.DrawTexture({60.0f + i * 180.0f, 960, 48, 48}, icon.get(), host::ScaleMode::ScaleToFit);
        for (int i = 0; i < DistinctStrings; ++i) {
            const float x = 50.0f + (i % 5) * 370.0f;
            // Twelve rows of five. The last starts at y 930 and its buttons end at 1002, so the
            // whole grid fits the 1080-pixel-high screen.
            const float y = 50.0f + (i / 5) * 80.0f;
            gui.Label({x, y, 300, 28}, strings[static_cast<std::size_t>(i)], label);
            if (gui.Button({x, y + 32, 300, 40}, strings[static_cast<std::size_t>(i)], button))
                benchmark::DoNotOptimize(i);
        }
    }

    host::GuiStyle panel, label, button;
    std::shared_ptr<host::Texture2D> icon;
    std::vector<std::string> strings;
};

void RunPaintPasses(benchmark::State& state, host::RenderDevice& device, const std::string& name,
                    bool fresh) {
    GuiRig rig(device);
    // Without fonts the text cost would mean nothing, so the benchmark is skipped before anything
    // is timed.
    if (rig.gui.FontError()) {
        state.SkipWithError(rig.gui.FontError()->c_str());
        return;
    }
    BusyScreen screen(rig.gui);
    rig.probe->onGui = [&](host::Gui& gui) { screen.Draw(gui); };
    rig.driver->RunFrame(); // fonts opened, steady strings cached
    std::vector<double> samples;
    // The warm-up frame has already shown generation 0, so the counter is raised before use and
    // the first fresh pass starts at generation 1.
    long generation = 0;
    for (auto _ : state) {
        // The new strings are built before the clock starts, so a sample holds the GUI's work and
        // not the string building.
        if (fresh)
            screen.SetGeneration(++generation);
        const auto start = std::chrono::steady_clock::now();
        // Calls the GUI passes directly instead of RunFrame, which keeps the rest of a frame out
        // of the sample.
        rig.gui.RunPasses(*rig.scene);
        const auto stop = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    }
    // 20 panels, 10 icons, 60 labels and 60 buttons make 150. A different count means the figures
    // describe another screen than the one the summary names.
    if (rig.gui.LastPaintRecords().size() != 150)
        state.SkipWithError("the screen did not draw 150 elements");
    // The median keeps a few slow passes from shifting the figure. It comes from the samples
    // above, since the library's own time for an iteration also covers SetGeneration.
    const double median = bench::Median(samples);
    state.counters["median_us"] = median;
    state.counters["texts_rendered"] = static_cast<double>(rig.gui.TextRenderCount());
    medians[name] = median;
}

void BM_FirstPassSoftware(benchmark::State& state) {
    std::string error;
    auto platform = host::CreateHeadlessPlatform(ScreenSize, error);
    if (!platform) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The device belongs to `platform`, which therefore has to stay alive until this call returns.
    RunPaintPasses(state, platform->Device(), "first/software", true);
}

void BM_SteadyPassSoftware(benchmark::State& state) {
    std::string error;
    auto platform = host::CreateHeadlessPlatform(ScreenSize, error);
    if (!platform) {
        state.SkipWithError(error.c_str());
        return;
    }
    RunPaintPasses(state, platform->Device(), "steady/software", false);
}

void BM_FirstPassNoDrawing(benchmark::State& state) {
    RecordingDevice device(ScreenSize);
    device.keep = false;
    RunPaintPasses(state, device, "first/none", true);
}

void BM_SteadyPassNoDrawing(benchmark::State& state) {
    RecordingDevice device(ScreenSize);
    device.keep = false;
    RunPaintPasses(state, device, "steady/none", false);
}

std::map<std::string, bench::Paired> paired; // by device

// First passes (60 new strings each) and steady passes alternating on one screen: each steady batch
// shows the strings the first pass before it rendered.
void PairedPasses(benchmark::State& state, host::RenderDevice& device, const std::string& name) {
    GuiRig rig(device);
    if (rig.gui.FontError()) {
        state.SkipWithError(rig.gui.FontError()->c_str());
        return;
    }
    BusyScreen screen(rig.gui);
    rig.probe->onGui = [&](host::Gui& gui) { screen.Draw(gui); };
    // Opens the fonts and renders generation 0 before the comparison, so the one-time start-up
    // cost falls on neither side.
    rig.driver->RunFrame();
    long generation = 0;
    for (auto _ : state)
        paired[name] = bench::ComparePaired(
            [&] {
                // Here the string building is part of the first-pass side, unlike in
                // RunPaintPasses. New strings are needed on every call, or the pass would find its
                // texts cached and turn into a steady one.
                screen.SetGeneration(++generation);
                rig.gui.RunPasses(*rig.scene);
            },
            [&] { rig.gui.RunPasses(*rig.scene); }, 30, 4);
    state.counters["ratio"] = paired[name].ratio;
}

void BM_FirstAgainstSteadySoftware(benchmark::State& state) {
    std::string error;
    auto platform = host::CreateHeadlessPlatform(ScreenSize, error);
    if (!platform) {
        state.SkipWithError(error.c_str());
        return;
    }
    PairedPasses(state, platform->Device(), "software");
}

void BM_FirstAgainstSteadyNoDrawing(benchmark::State& state) {
    RecordingDevice device(ScreenSize);
    device.keep = false;
    PairedPasses(state, device, "none");
}

// Every iteration renders 60 new strings, so this run goes through 3,600 of them after the
// warm-up. The steady benchmarks use more iterations because their passes are much shorter.
BENCHMARK(BM_FirstPassSoftware)->Iterations(60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstAgainstSteadySoftware)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FirstAgainstSteadyNoDrawing)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_SteadyPassSoftware)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstPassNoDrawing)->Iterations(60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SteadyPassNoDrawing)->Iterations(3000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv, [] {
        // These names must match the ones the benchmarks pass as `name`, alone for `paired` and
        // after the prefix for `medians`.
        for (const char* device : {"software", "none"}) {
            const std::string first = std::string("first/") + device;
            const std::string steady = std::string("steady/") + device;
            // A command-line filter can leave some benchmarks out. Testing with count first keeps
            // operator[] from adding a zero entry and printing it as a measurement.
            if (medians.count(first) != 0 && medians.count(steady) != 0)
                std::printf("paint pass, 150 elements, 60 strings, %s device, separate runs: first %.0f us, "
                            "steady %.1f us\n",
                            device, medians[first], medians[steady]);
            if (paired.count(device) != 0)
                std::printf("  alternating batches: first %.0f us, steady %.1f us, first/steady %.1fx (pairs "
                            "%.1f-%.1fx) (targets: steady <= 500 us, ratio >= 20x)\n",
                            paired[device].subjectUs, paired[device].baselineUs, paired[device].ratio,
                            paired[device].ratioLow, paired[device].ratioHigh);
        }
    });
}
