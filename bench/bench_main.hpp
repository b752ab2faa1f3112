// The main every benchmark shares: run Google Benchmark, then print the benchmark's own summary.
#pragma once

#include <benchmark/benchmark.h>
#include <functional>

namespace bench {

/// Runs the registered benchmarks and then `report` (the figures for BENCHMARKS.md); the exit code
/// for main.
inline int Main(int argc, char** argv, const std::function<void()>& report = {}) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (report)
        report();
    return 0;
}

} // namespace bench
