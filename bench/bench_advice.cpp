// The advice search in the editor's frame slices: how long each slice of a 3 ms budget really takes
// (a slice ends after the trial frame that crosses the budget, so it overruns by at most one trial
// frame, or one trial's set-up), against the budget and against one 60 fps frame, for the example car
// on level 4 and for the heaviest design the limits allow; and the whole search's time on one core.
#include "bench_main.hpp"
#include "bench_stats.hpp"
#include "fixtures/blueprint_fixtures.hpp"
#include "fixtures/reference_designs.hpp"
#include "game/build/advice/advice_search.hpp"
#include "game/flow/level_build_rules.hpp"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr auto SliceBudget = std::chrono::microseconds(3000);
constexpr double FrameUs = 1e6 / 60.0;

struct Subject {
    const char* name;
    game::EditableBlueprint design;
    game::BuildRules rules;
};

std::vector<Subject> Subjects() {
    const game::S2LevelDefinition& level = game::S2LevelCatalog::Get(4);
    // The heaviest design the limits allow is over every budget and over level 4's engine cap; with
    // those lifted it launches, and it is the most a search can have to carry: 60 beams, 6 wheels and
    // 4 engines in every trial, and the most changes to try.
    game::BuildRules open = game::LevelBuildRules(game::BuildRules{}, level);
    open.budget = 10000.0f;
    open.maxEngines = 4;
    return {{"example car, level 4", fixtures::ExampleCarDesign(4),
             game::LevelBuildRules(game::BuildRules{}, level)},
            {"heaviest design (60 beams, 6 wheels, 4 engines), level 4", fixtures::MaximalDesign(), open}};
}

void BM_AdviceSearchWhole(benchmark::State& state) {
    const Subject subject = Subjects()[static_cast<std::size_t>(state.range(0))];
    int tried = 0;
    for (auto _ : state) {
        game::AdviceSearch search(game::S2LevelCatalog::Get(4), subject.rules, subject.design);
        search.RunToEnd();
        tried = search.Progress().tried;
    }
    state.SetLabel(std::string(subject.name) + ", " + std::to_string(tried) + " designs run");
}
BENCHMARK(BM_AdviceSearchWhole)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReportSlices() {
    std::printf("\nslices of a %lld us budget (one full search each, 5 searches):\n",
                static_cast<long long>(SliceBudget.count()));
    for (const Subject& subject : Subjects()) {
        std::vector<double> slices;
        int tried = 0;
        double wholeUs = 0;
        for (int run = 0; run < 5; ++run) {
            game::AdviceSearch search(game::S2LevelCatalog::Get(4), subject.rules, subject.design);
            const auto begin = std::chrono::steady_clock::now();
            bool done = false;
            while (!done) {
                const auto start = std::chrono::steady_clock::now();
                done = search.Advance(SliceBudget);
                slices.push_back(
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                        .count());
            }
            wholeUs =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
            tried = search.Progress().tried;
        }
        const std::size_t count = slices.size();
        const double median = bench::Median(slices);
        const double p99 = bench::Quantile(slices, 0.99);
        const double worst = slices.back();
        std::printf("  %s: %zu slices, %d designs run per search, last search %.0f ms\n", subject.name,
                    count / 5, tried, wholeUs / 1000.0);
        std::printf("    slice median %.0f us, p99 %.0f us, max %.0f us = %.2fx the budget, %.0f%% of a 60 "
                    "fps frame\n",
                    median, p99, worst, worst / static_cast<double>(SliceBudget.count()),
                    100.0 * worst / FrameUs);
    }
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv, ReportSlices);
}
