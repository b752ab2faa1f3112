// A whole level-1 test run of the example car through `sim --level`: the editor scene, its per-frame
// judgement and the physics, headless. Reported as simulated seconds per wall-clock second beside the
// prototype run's figure measured in the same process, both against the wall clock.
#include "app/level_sim.hpp"
#include "app/sim_command.hpp"
#include "fixtures/reference_designs.hpp"
#include "game/domain/s0_prototype_config.hpp"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// The prototype run lasting about as long as the level run (7 simulated seconds of 0.02 s steps).
constexpr int PrototypeSteps = 350;

void BM_LevelSimExampleCarLevel1(benchmark::State& state) {
    const game::EditableBlueprint design = fixtures::ExampleCarDesign(1);
    double simulated = 0.0;
    std::string label;
    for (auto _ : state) {
        app::LevelSimError error;
        const auto run = app::RunLevelSim(design, 1, nullptr, error);
        if (!run || !run->success) {
            state.SkipWithError(run ? run->result.c_str() : error.message.c_str());
            return;
        }
        simulated += run->elapsed;
        label = run->result + " in " + std::to_string(run->elapsed) + " s";
    }
    state.counters["x_real_time"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.SetLabel(label);
}
BENCHMARK(BM_LevelSimExampleCarLevel1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrototypeSimBaseline(benchmark::State& state) {
    const game::S0PrototypeConfig config;
    for (auto _ : state) {
        std::string error;
        if (!app::RunPrototypeSim({game::S0Scenario::Flat, PrototypeSteps, false}, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    const double simulated = PrototypeSteps * config.fixedDeltaTime * static_cast<double>(state.iterations());
    state.counters["x_real_time"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrototypeSimBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
