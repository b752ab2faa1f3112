// Small statistics the benchmarks report beside Google Benchmark's own.
#pragma once

#include <algorithm>
#include <vector>

namespace bench {

/// The middle sample (the upper one of an even count); 0 without samples. Sorts the samples.
inline double Median(std::vector<double>& samples) {
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

} // namespace bench
