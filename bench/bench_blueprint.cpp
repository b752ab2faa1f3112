// Cost of the editor's most frequent edit: BlueprintHistory::Execute of one stroke on a design at the
// default limits (40 nodes, 60 beams, 6 wheels, 4 engines), which clones the design three times (the
// working copy, the stroke's rollback copy and the undo entry); the refused stroke clones it twice. Clone
// goes through the design's JSON text; the baseline is a plain copy of the same records, measured in the same
// run.
#include "app/check_command.hpp"
#include "bench_main.hpp"
#include "bench_stats.hpp"
#include "fixtures/blueprint_fixtures.hpp"
#include "game/build/blueprint_history.hpp"
#include "game/build/blueprint_operations.hpp"
#include "game/domain/blueprint_json.hpp"
#include "game/domain/preflight_validator.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Filled by each benchmark's last run and read by main for the ratio lines.
std::map<std::string, double> nanosecondsPerCall;

void Record(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations());
}

// The full design less its last diagonal, and the stroke that draws that diagonal again: accepted, and
// the design is at every default limit afterwards.
game::EditableBlueprint OneBeamShort() {
    game::EditableBlueprint design = fixtures::MaximalDesign();
    design.beams.pop_back();
    return design;
}
const std::vector<game::Vec2> DiagonalStroke{{2.75f, fixtures::MaximalBottomY},
                                             {3.1f, fixtures::MaximalTopY}};
// Cutting through a beam of the full design: over the beam limit, so the stroke is rolled back and
// Execute refuses it.
const std::vector<game::Vec2> CutStroke{{-2.325f, 0.6f}, {-2.325f, 1.3f}};

void BM_ExecuteAcceptedStroke(benchmark::State& state) {
    const game::BuildRules rules;
    const game::EditableBlueprint start = OneBeamShort();
    for (auto _ : state) {
        state.PauseTiming();
        game::BlueprintHistory history(start);
        state.ResumeTiming();
        const bool ok = history.Execute([&rules](game::EditableBlueprint& d) {
            return game::BlueprintOperations::AddPolyline(d, DiagonalStroke, rules);
        });
        if (!ok || history.Current().beams.size() != 60) {
            state.SkipWithError("the stroke did not add one beam");
            return;
        }
    }
    Record(state);
}

void BM_ExecuteRefusedStroke(benchmark::State& state) {
    const game::BuildRules rules;
    game::BlueprintHistory history(fixtures::MaximalDesign());
    for (auto _ : state) {
        const bool ok = history.Execute([&rules](game::EditableBlueprint& d) {
            return game::BlueprintOperations::AddPolyline(d, CutStroke, rules);
        });
        if (ok) {
            state.SkipWithError("the stroke was accepted");
            return;
        }
    }
    Record(state);
}

void BM_Clone(benchmark::State& state) {
    const game::EditableBlueprint design = fixtures::MaximalDesign();
    for (auto _ : state) {
        game::EditableBlueprint copy = design.Clone();
        benchmark::DoNotOptimize(copy);
    }
    Record(state);
}

void BM_PlainCopy(benchmark::State& state) {
    const game::EditableBlueprint design = fixtures::MaximalDesign();
    for (auto _ : state) {
        game::EditableBlueprint copy = design;
        benchmark::DoNotOptimize(copy);
    }
    Record(state);
}

void BM_WriteText(benchmark::State& state) {
    const game::EditableBlueprint design = fixtures::MaximalDesign();
    for (auto _ : state) {
        std::string text = game::BlueprintJson::Write(design);
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(game::BlueprintJson::Write(design).size());
    Record(state);
}

void BM_ReadText(benchmark::State& state) {
    const std::string text = game::BlueprintJson::Write(fixtures::MaximalDesign());
    for (auto _ : state) {
        game::BlueprintReadResult read = game::BlueprintJson::Read(text);
        benchmark::DoNotOptimize(read);
    }
    Record(state);
}

// The pre-launch check of a design at the caps (target: under 10 ms).
void BM_PreflightAtCaps(benchmark::State& state) {
    const game::EditableBlueprint design = fixtures::CapsDesign(state.range(0) != 0);
    const game::S0PrototypeConfig config;
    const game::BuildRules rules;
    std::vector<std::string> messages = game::PreflightValidator::Validate(design, config, rules);
    if (std::find(messages.begin(), messages.end(), "1024 个轮胎未连接车架") == messages.end()) {
        state.SkipWithError("the caps design should have every wheel unattached");
        return;
    }
    for (auto _ : state) {
        messages = game::PreflightValidator::Validate(design, config, rules);
        benchmark::DoNotOptimize(messages);
    }
    state.counters["messages"] = static_cast<double>(messages.size());
    Record(state);
}

// What `vantorel check` does with the text of that design: read it, then the metrics and the check.
void BM_CheckTextAtCaps(benchmark::State& state) {
    const std::string text = game::BlueprintJson::Write(fixtures::CapsDesign(state.range(0) != 0));
    const game::S0PrototypeConfig config;
    const game::BuildRules rules;
    std::string error;
    for (auto _ : state) {
        std::optional<app::CheckReport> report = app::CheckDesignText(text, rules, config, error);
        if (!report) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(report);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    Record(state);
}

// Reading the same text alone, the share of a check no rule of the check can speed up.
void BM_ReadTextAtCaps(benchmark::State& state) {
    const std::string text = game::BlueprintJson::Write(fixtures::CapsDesign(state.range(0) != 0));
    for (auto _ : state) {
        game::BlueprintReadResult read = game::BlueprintJson::Read(text);
        benchmark::DoNotOptimize(read);
    }
    Record(state);
}

bench::Paired paired;

// The accepted edit (history built fresh each time, untimed) and the plain copy in alternating samples:
// each sample is the mean of 20 edits or of 20,000 copies.
void BM_AcceptedAgainstCopyPaired(benchmark::State& state) {
    const game::BuildRules rules;
    const game::EditableBlueprint start = OneBeamShort();
    const game::EditableBlueprint design = fixtures::MaximalDesign();
    auto edits = [&] {
        double us = 0;
        for (int i = 0; i < 20; ++i) {
            game::BlueprintHistory history(start);
            const auto begin = std::chrono::steady_clock::now();
            history.Execute([&rules](game::EditableBlueprint& d) {
                return game::BlueprintOperations::AddPolyline(d, DiagonalStroke, rules);
            });
            us += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
        }
        return us / 20;
    };
    auto copy = [&] {
        game::EditableBlueprint out = design;
        benchmark::DoNotOptimize(out);
    };
    for (auto _ : state)
        paired = bench::ComparePairedSamples(
            edits, [&] { return bench::TimeBatch(copy, 20000); }, 40);
    state.counters["ratio"] = paired.ratio;
}

BENCHMARK(BM_PlainCopy);
BENCHMARK(BM_Clone);
BENCHMARK(BM_WriteText);
BENCHMARK(BM_ReadText);
BENCHMARK(BM_ExecuteAcceptedStroke);
BENCHMARK(BM_ExecuteRefusedStroke);
BENCHMARK(BM_PreflightAtCaps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckTextAtCaps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTextAtCaps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AcceptedAgainstCopyPaired)->Iterations(1)->Unit(benchmark::kSecond);

// Keeps each run's time per iteration so that main can print the ratios against the plain copy.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            const double ns =
                run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMicrosecond ? 1e3 : 1.0);
            for (const auto& [key, label] : Labels)
                if (name == key)
                    nanosecondsPerCall[label] = ns;
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    static inline const std::map<std::string, std::string> Labels{
        {"BM_PlainCopy", "copy"},
        {"BM_Clone", "clone"},
        {"BM_WriteText", "write"},
        {"BM_ReadText", "read"},
        {"BM_ExecuteAcceptedStroke", "accepted"},
        {"BM_ExecuteRefusedStroke", "refused"},
    };
};

void Summary() {
    const double copy = nanosecondsPerCall["copy"];
    if (copy > 0) {
        std::printf("design at the default limits (40 nodes, 60 beams, 6 wheels, 4 engines)\n");
        std::printf("plain copy:              %8.2f us (baseline)\n", copy / 1e3);
        for (const char* label : {"clone", "write", "read", "accepted", "refused"}) {
            const double ns = nanosecondsPerCall[label];
            std::printf("%-24s %8.2f us  %6.1fx the plain copy\n", label, ns / 1e3, ns / copy);
        }
        if (paired.pairs > 0)
            std::printf("alternating samples: accepted %.2f us, plain copy %.3f us, ratio %s\n",
                        paired.subjectUs, paired.baselineUs, paired.RatioText().c_str());
        std::printf("target: an accepted edit <= 100 us\n");
    }
}

} // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    return bench::Main(argc, argv, Summary, &reporter);
}
