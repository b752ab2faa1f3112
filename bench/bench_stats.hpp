// Small statistics the benchmarks report beside Google Benchmark's own, and the paired comparison
// every benchmark with a baseline uses.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

/// The middle sample (the upper one of an even count); 0 without samples. Sorts the samples.
inline double Median(std::vector<double>& samples) {
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

/// The sample at fraction q (0..1) of the sorted samples; 0 without samples. Sorts the samples.
inline double Quantile(std::vector<double>& samples, double q) {
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const auto at = static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(at, samples.size() - 1)];
}

/// Subject against baseline, measured in alternating batches (A B A B ...) so that a change in the
/// machine's speed touches both sides of every pair alike.
struct Paired {
    double subjectUs = 0;  // median per call
    double baselineUs = 0; // median per call
    double ratio = 0;      // median of the pairs' subject / baseline
    double ratioLow = 0;   // lowest pair
    double ratioHigh = 0;  // highest pair
    double ratioQ1 = 0;    // middle half of the pairs
    double ratioQ3 = 0;
    int pairs = 0;

    /// "1.031x (pairs 0.98-1.12x, middle half 1.01-1.05x, 40 pairs)"
    std::string RatioText() const {
        char text[160];
        std::snprintf(text, sizeof text, "%.3fx (pairs %.3f-%.3fx, middle half %.3f-%.3fx, %d pairs)", ratio,
                      ratioLow, ratioHigh, ratioQ1, ratioQ3, pairs);
        return text;
    }
};

/// Runs `batch` calls of the subject, then `batch` of the baseline, `pairs` times (after one untimed
/// warm-up batch each), and reports per-call medians and the median of the per-pair ratios with its
/// range. Each callable does one unit of work per call.
template <class Subject, class Baseline>
Paired ComparePaired(Subject&& subject, Baseline&& baseline, int pairs, int batch) {
    using Clock = std::chrono::steady_clock;
    auto time = [batch](auto& work) {
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i)
            work();
        const auto stop = Clock::now();
        return std::chrono::duration<double, std::micro>(stop - start).count() / batch;
    };
    time(subject);
    time(baseline);
    std::vector<double> a, b, ratios;
    for (int p = 0; p < pairs; ++p) {
        // Which side goes first alternates too, so neither always follows the other.
        double ta = 0, tb = 0;
        if (p % 2 == 0) {
            ta = time(subject);
            tb = time(baseline);
        } else {
            tb = time(baseline);
            ta = time(subject);
        }
        a.push_back(ta);
        b.push_back(tb);
        ratios.push_back(tb > 0 ? ta / tb : 0);
    }
    Paired r;
    r.pairs = pairs;
    r.subjectUs = Median(a);
    r.baselineUs = Median(b);
    r.ratio = Median(ratios);
    r.ratioLow = ratios.empty() ? 0 : ratios.front();
    r.ratioHigh = ratios.empty() ? 0 : ratios.back();
    r.ratioQ1 = Quantile(ratios, 0.25);
    r.ratioQ3 = Quantile(ratios, 0.75);
    return r;
}

} // namespace bench
