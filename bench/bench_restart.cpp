// What R costs in the prototype scene: the frame that restarts (old car and course out, the physics
// world started over, course, backdrop and car built again) and the frame after it (the new shapes'
// first step), against two ordinary frames of the running scene in the same run; and the world reset
// alone. A restart should fit in one 60 fps frame (16.7 ms).
#include "bench_main.hpp"
#include "bench_stats.hpp"
#include "game/level/s0_scene_loop.hpp"
#include "host/physics/physics_world.hpp"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<std::string, double> medianUs;

template <class Body> void TimeFrames(benchmark::State& state, const char* name, Body&& body) {
    game::test::S0SceneLoop loop;
    loop.AddCamera();
    loop.AddController(game::S0Scenario::Slope);
    loop.RunFrames(60); // the car has landed and drives
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        body(loop);
        samples.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    medianUs[name] = bench::Median(samples);
    state.counters["median_us"] = medianUs[name];
}

void BM_RestartFrameAndTheNext(benchmark::State& state) {
    TimeFrames(state, "restart", [](game::test::S0SceneLoop& loop) {
        loop.RunFrame(true);
        loop.RunFrame();
    });
}
void BM_TwoRunningFrames(benchmark::State& state) {
    int frames = 0;
    TimeFrames(state, "running", [&frames](game::test::S0SceneLoop& loop) {
        // Restarted now and then so the car stays on its course; the median leaves those samples out.
        if (++frames % 200 == 0)
            loop.RunFrame(true);
        loop.RunFrames(2);
    });
}
void BM_WorldResetWithTheCarAndCourseLive(benchmark::State& state) {
    TimeFrames(state, "reset", [](game::test::S0SceneLoop& loop) {
        loop.GetScene().System<host::PhysicsWorld>().Reset();
        loop.GetScene().System<host::PhysicsWorld>().Flush(); // the shapes, as the next step builds them
    });
}
BENCHMARK(BM_TwoRunningFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RestartFrameAndTheNext)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldResetWithTheCarAndCourseLive)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv, [] {
        if (medianUs.count("restart") != 0 && medianUs.count("running") != 0 && medianUs["running"] > 0) {
            const double restart = medianUs["restart"];
            std::printf("restart frame + next: median %.1f us, two running frames: %.1f us (%.2fx); "
                        "%.1f%% of one 60 fps frame\n",
                        restart, medianUs["running"], restart / medianUs["running"],
                        restart / (1e6 / 60.0) * 100.0);
        }
        if (medianUs.count("reset") != 0)
            std::printf("world reset with the car and course rebuilt: median %.1f us\n", medianUs["reset"]);
    });
}
