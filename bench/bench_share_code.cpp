// Cost of share codes: writing and reading a car at the editor's limits, and refusing each kind of
// hostile code, against reading the same car's stored JSON text in the same run. A hostile code must be
// refused in well under 10 ms.
#include "bench_main.hpp"
#include "fixtures/share_code_fixtures.hpp"
#include "game/domain/blueprint_json.hpp"
#include "game/domain/share_code.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Built on the first call and kept, so the benchmarks and the summary all measure the same car.
const game::EditableBlueprint& Limit() {
    static const game::EditableBlueprint design = fixtures::LimitDesign(3);
    return design;
}

void BM_WriteLimitCar(benchmark::State& state) {
    const game::SharedCar car{4, Limit(), {}};
    for (auto _ : state)
        benchmark::DoNotOptimize(game::ShareCode::Write(car));
}

void BM_ReadLimitCar(benchmark::State& state) {
    // Written outside the loop, so only reading is timed. The dereference relies on the limit car
    // being one that Write accepts.
    const std::string code = *game::ShareCode::Write({4, Limit(), {}}).code;
    for (auto _ : state)
        benchmark::DoNotOptimize(game::ShareCode::Read(code, 10));
}

void BM_ReadLimitCarJson(benchmark::State& state) {
    const std::string text = game::BlueprintJson::Write(Limit());
    for (auto _ : state)
        benchmark::DoNotOptimize(game::BlueprintJson::Read(text));
}

BENCHMARK(BM_WriteLimitCar);
BENCHMARK(BM_ReadLimitCar);
BENCHMARK(BM_ReadLimitCarJson);

/// Median microseconds of one call over 31 batches.
double Median(const std::function<void()>& call, int perBatch) {
    std::vector<double> batches;
    // An odd number of batches has a true middle: index 15 leaves 15 on either side. nth_element
    // puts just that one in its sorted place, which is all that is read.
    for (int b = 0; b < 31; ++b) {
        const auto start = std::chrono::steady_clock::now();
        // The clock is read once around the whole batch and the time divided by perBatch, so its
        // resolution and cost weigh little on a single call.
        for (int i = 0; i < perBatch; ++i)
            call();
        batches.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
            perBatch);
    }
    std::nth_element(batches.begin(), batches.begin() + 15, batches.end());
    return batches[15];
}

void Summary() {
    const std::string good = *game::ShareCode::Write({4, Limit(), {}}).code;
    const std::string json = game::BlueprintJson::Write(Limit());
    // The yardstick for the table's ratio column. It uses 200 calls a batch against 20 for the
    // codes, 6,200 calls in all.
    const double baseline = Median([&] { benchmark::DoNotOptimize(game::BlueprintJson::Read(json)); }, 200);
    // Eight times the record limit, yet all zeros, so it packs into a short text that unpacks to
    // far more than a record may hold.
    std::vector<std::uint8_t> zeros(game::ShareCode::MaxRecordBytes * 8, 0);
    std::vector<std::uint8_t> ghost(game::ShareCode::MaxGhostBytes);
    for (std::size_t i = 0; i < ghost.size(); ++i)
        ghost[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13); // packs to a few KB, as real ghosts do
    const std::string withGhost = *game::ShareCode::Write({4, Limit(), ghost}).code;
    std::string flipped = withGhost;
    // Swaps one character for another that is sure to differ, A for B and anything else for A, so
    // the length and the alphabet stay valid.
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
    game::ByteWriter huge;
    // The third field is 2^30, or 1,073,741,824, while the whole record consists of these six
    // numbers.
    for (const std::uint64_t field : {1ull, 1ull, 1ull << 30, 0ull, 0ull, 0ull})
        huge.Unsigned(field);
    // The longest text is the 4-character prefix plus MaxCodeChars - 4 letters, exactly at the
    // cap; the next case is one character over it. substr(4) cuts off the good prefix to put
    // another in its place.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"limit car (good)", good},
        {"limit car + 48 KB ghost (good)", withGhost},
        {"longest text read (72 K chars)", "VT1." + std::string(game::ShareCode::MaxCodeChars - 4, 'A')},
        {"over the length cap", std::string(game::ShareCode::MaxCodeChars + 1, 'A')},
        {"wrong prefix", "XT1." + good.substr(4)},
        {"unknown version", "VT2." + good.substr(4)},
        {"bad character at the end", withGhost.substr(0, withGhost.size() - 1) + "*"},
        {"truncated", withGhost.substr(0, withGhost.size() - 100)},
        {"bad checksum (48 KB ghost)", flipped},
        {"decompression bomb", fixtures::FrameRecord(zeros, true, false, game::ShareCode::MaxRecordBytes)},
        {"huge count", fixtures::FrameRecord(huge.Take(), false)},
    };
    std::printf("\nshare code read, median of 31 batches (limit car: %zu nodes, %zu beams, %zu characters)\n",
                Limit().nodes.size(), Limit().beams.size(), good.size());
    std::printf("%-34s %10.2f us (baseline: BlueprintJson::Read of the same car)\n", "JSON read", baseline);
    double worst = 0.0;
    for (const auto& [name, code] : cases) {
        const double us = Median([&] { benchmark::DoNotOptimize(game::ShareCode::Read(code, 10)); }, 20);
        // Read once more outside the timing, to learn whether the code was accepted and which
        // error to print.
        const game::ShareCodeReadResult read = game::ShareCode::Read(code, 10);
        // Accepted codes count as 0 here, so the slowest refusal is not hidden by a good code that
        // takes longer to read.
        worst = std::max(worst, read ? 0.0 : us);
        std::printf("%-34s %10.2f us  %6.2fx  %s\n", name.c_str(), us, us / baseline,
                    read ? "read" : read.error.c_str());
    }
    std::printf("slowest refusal: %.3f ms (target < 10 ms)\n", worst / 1e3);
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv, Summary);
}
