// Cost of the game's most frequent disk write: storing a design (a few KB of JSON) and saving at once.
// The baseline is the same write done with bare SQLite calls and the same pragmas, so the ratio shows
// what the store itself adds. A second pair times that save on the frame while another process holds
// the store's write lock, against the same save with the lock free, in the same run.
#include "bench_main.hpp"
#include "bench_stats.hpp"
#include "fixtures/temp_folder.hpp"
#include "host/prefs/preference_store.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <stdlib.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Used both to register the two write benchmarks and to reserve their sample vectors. The same
// fixed count on both sides keeps their percentiles comparable, and 20000 samples leave about 200
// above the 99th.
constexpr int Iterations = 20000;
// Both sides write this one key, so the raw table keeps a single row that is replaced on each
// write and the cost does not drift as the run goes on.
const std::string BlueprintKey = "S2.Level.1.Blueprint";

struct Percentiles {
    double medianUs = 0;
    double p99Us = 0;
};

// Filled by each benchmark's last run and read by main for the ratio line.
std::map<std::string, Percentiles> results;

// Owns a temporary directory for one benchmark. It is declared before the store in each function
// that uses one, so the store is destroyed first and the files go afterwards.
class ScratchFolder {
public:
    ScratchFolder() { _path = fixtures::MakeTempFolder("bench"); }
    ~ScratchFolder() {
        // The error_code overload reports failure without throwing, which matters in a destructor;
        // a folder that cannot be removed is simply left behind.
        std::error_code error;
        std::filesystem::remove_all(_path, error);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Gives exactly 4096 bytes. The opening is 28 characters and each node 28 more, so 146 nodes reach
// 4116 and the resize cuts the last one short. The text is therefore not complete JSON, which does
// not matter as long as it is stored as a plain string.
std::string DesignText() {
    std::string text = "{\"schemaVersion\":1,\"nodes\":[";
    while (text.size() < 4096)
        text += "{\"id\":12,\"x\":1.25,\"y\":-0.5},";
    text.resize(4096);
    return text;
}

// Sorts the caller's vector in place, so the samples lose their time order.
Percentiles Summarize(std::vector<double>& samplesUs) {
    std::sort(samplesUs.begin(), samplesUs.end());
    // Must come before the lambda is used: with no samples, the unsigned size() - 1 would wrap
    // round to a huge index.
    if (samplesUs.empty())
        return {};
    auto at = [&samplesUs](double q) {
        // Takes the sample at the rounded-down rank, without interpolation. For 20000 samples the
        // median is index 9999 (0.5 * 19999 = 9999.5) and p99 is index 19799.
        return samplesUs[static_cast<std::size_t>(q * (samplesUs.size() - 1))];
    };
    return {at(0.5), at(0.99)};
}

void Report(benchmark::State& state, const char* name, std::vector<double>& samplesUs) {
    Percentiles p = Summarize(samplesUs);
    state.counters["median_us"] = p.medianUs;
    state.counters["p99_us"] = p.p99Us;
    results[name] = p;
}

// Runs write once per iteration and records each call separately, since percentiles need single
// samples and the library gives only an average. Changing the text and storing the sample stay
// outside the two clock readings.
template <typename Write>
void TimeEach(benchmark::State& state, std::vector<double>& samplesUs, Write write) {
    samplesUs.reserve(Iterations);
    std::string design = DesignText();
    int counter = 0;
    for (auto _ : state) {
        // A different first byte every time, so no layer can skip an unchanged value.
        design[1] = static_cast<char>('a' + counter++ % 26);
        auto start = std::chrono::steady_clock::now();
        bool ok = write(design);
        auto stop = std::chrono::steady_clock::now();
        // A failed write may return early and look fast, so the first failure ends the benchmark
        // with an error instead of entering the samples.
        if (!ok) {
            state.SkipWithError("write failed");
            return;
        }
        samplesUs.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    }
}

void BM_PreferenceStoreSetAndSave(benchmark::State& state) {
    ScratchFolder folder;
    host::PreferenceStore store =
        host::PreferenceStore::Open(folder.Path() / host::PreferenceStore::FileName);
    // In another state the store would not be writing to this file, and the timing would not
    // describe a disk write.
    if (store.State() != host::PreferenceStoreState::Opened) {
        state.SkipWithError("store did not open on disk");
        return;
    }
    std::vector<double> samplesUs;
    TimeEach(state, samplesUs, [&store](const std::string& design) {
        store.SetString(BlueprintKey, design);
        return store.Save();
    });
    Report(state, "store", samplesUs);
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void BM_RawSqliteUpsert(benchmark::State& state) {
    ScratchFolder folder;
    sqlite3* db = nullptr;
    std::string file = (folder.Path() / "raw.db").string();
    // With WAL and synchronous = NORMAL, SQLite does not sync the file at every commit but leaves
    // that to checkpoints. Other settings would make disk syncs dominate and hide what the store
    // adds. The chain stops at the first failure.
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK || !Exec(db, "PRAGMA journal_mode = WAL") ||
        !Exec(db, "PRAGMA synchronous = NORMAL") ||
        !Exec(db, "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                  "WITHOUT ROWID")) {
        state.SkipWithError("raw database did not open");
        // sqlite3_open usually hands back a handle even when it fails, so it has to be closed on
        // this path too.
        sqlite3_close(db);
        return;
    }
    // Compiled once and reused for every sample, so SQL parsing is not part of the measured time.
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO preferences(key, kind, value) VALUES(?1, 2, ?2)", -1,
                       &upsert, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    // Takes the result of the step before resetting. The reset is what allows the statement to be
    // run again and, for the upsert, to be given new values.
    auto run = [](sqlite3_stmt* statement) {
        bool done = sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_reset(statement);
        return done;
    };
    std::vector<double> samplesUs;
    TimeEach(state, samplesUs, [&](const std::string& design) {
        // SQLITE_STATIC tells SQLite not to copy the bytes. That holds here because the key lives
        // as long as the program and the design outlives the call that steps the statement.
        sqlite3_bind_text(upsert, 1, BlueprintKey.data(), static_cast<int>(BlueprintKey.size()),
                          SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, design.data(), static_cast<int>(design.size()), SQLITE_STATIC);
        return run(begin) && run(upsert) && run(commit);
    });
    Report(state, "raw", samplesUs);
    // Statements go before the connection: sqlite3_close refuses with SQLITE_BUSY while any are
    // still unfinalized.
    sqlite3_finalize(begin);
    sqlite3_finalize(upsert);
    sqlite3_finalize(commit);
    sqlite3_close(db);
}

bench::Paired paired;

// The store's set+save and the raw upsert alternating on two databases: the ratio the summary reports.
void BM_StoreAgainstRawPaired(benchmark::State& state) {
    ScratchFolder folder;
    host::PreferenceStore store =
        host::PreferenceStore::Open(folder.Path() / host::PreferenceStore::FileName);
    sqlite3* db = nullptr;
    const std::string file = (folder.Path() / "raw.db").string();
    if (store.State() != host::PreferenceStoreState::Opened || sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
        !Exec(db, "PRAGMA journal_mode = WAL") || !Exec(db, "PRAGMA synchronous = NORMAL") ||
        !Exec(db, "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                  "WITHOUT ROWID")) {
        state.SkipWithError("a database did not open");
        // db is still null if the store was the one that failed, and sqlite3_close accepts null as
        // a no-op.
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO preferences(key, kind, value) VALUES(?1, 2, ?2)", -1,
                       &upsert, nullptr);
    std::string design = DesignText();
    int counter = 0;
    // One counter serves both sides and cycles through 26 letters: 25 gives 'z', 26 gives 'a'
    // again. Neighbouring calls therefore never write the same text.
    auto next = [&] { design[1] = static_cast<char>('a' + counter++ % 26); };
    for (auto _ : state)
        paired = bench::ComparePaired(
            [&] {
                next();
                store.SetString(BlueprintKey, design);
                store.Save();
            },
            [&] {
                next();
                // BEGIN and COMMIT are compiled on each call here, whereas BM_RawSqliteUpsert
                // reuses prepared statements, so the raw times of the two benchmarks are not
                // directly comparable.
                Exec(db, "BEGIN IMMEDIATE");
                sqlite3_bind_text(upsert, 1, BlueprintKey.data(), static_cast<int>(BlueprintKey.size()),
                                  SQLITE_STATIC);
                sqlite3_bind_text(upsert, 2, design.data(), static_cast<int>(design.size()), SQLITE_STATIC);
                sqlite3_step(upsert);
                sqlite3_reset(upsert);
                Exec(db, "COMMIT");
            },
            100, 20);
    state.counters["ratio"] = paired.ratio;
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}

// Another game holding the write lock for the whole measurement: a child process that opens the same file,
// begins a write transaction and keeps it until the parent closes the pipe.
class LockHolder {
public:
    // Uses two pipes: over ready the child reports whether it got the lock, over _release the
    // parent tells it to stop. The constructor blocks until the report arrives, so measuring
    // cannot begin before the lock is held. If a pipe cannot be made, Holding() stays false.
    explicit LockHolder(const std::filesystem::path& file) {
        int ready[2];
        if (pipe(ready) != 0 || pipe(_release) != 0)
            return;
        _child = fork();
        if (_child == 0) {
            // The child must drop its own copy of the release pipe's write end; while it kept one,
            // its read below would never see the end of the pipe and it would never exit.
            close(ready[0]);
            close(_release[1]);
            // Opened after the fork because an SQLite connection must not be carried into a child
            // process.
            sqlite3* db = nullptr;
            char byte = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                                sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK
                            ? 1
                            : 0;
            [[maybe_unused]] ssize_t w = write(ready[1], &byte, 1);
            // Blocks with the transaction open until the parent closes its end, when read returns
            // 0. The lock is held for exactly this wait.
            [[maybe_unused]] ssize_t r = read(_release[0], &byte, 1);
            // Skips the exit handlers and buffered output inherited from the parent. The
            // uncommitted transaction ends with the process, which releases the lock.
            _exit(0);
        }
        // With the parent's write end closed, a child that dies early, or a fork that failed,
        // makes the read below return 0 instead of blocking, and _holding becomes false.
        close(ready[1]);
        close(_release[0]);
        char byte = 0;
        _holding = read(ready[0], &byte, 1) == 1 && byte == 1;
        close(ready[0]);
    }
    ~LockHolder() {
        // Closing comes before waiting: it is the signal the child is blocked on, so the reverse
        // order would hang. waitpid then reaps the child.
        close(_release[1]);
        if (_child > 0)
            waitpid(_child, nullptr, 0);
    }
    bool Holding() const { return _holding; }

private:
    int _release[2] = {-1, -1};
    pid_t _child = -1;
    bool _holding = false;
};

struct FrameSave {
    double medianUs = 0;
    double p999Us = 0;
    double worstUs = 0;
    int failed = 0;
    int over2ms = 0; ///< samples above the 2 ms a frame can spare
};
std::map<std::string, FrameSave> frameSaves;

// One design stored and saved per sample, as the editor does on the frame; `locked` runs it while another
// process holds the write lock, so every save fails and is kept for a later try.
void FrameSaves(benchmark::State& state, bool locked, const char* name) {
    ScratchFolder folder;
    const std::filesystem::path file = folder.Path() / host::PreferenceStore::FileName;
    host::PreferenceStore store = host::PreferenceStore::Open(file, [](std::string_view) {});
    if (store.State() != host::PreferenceStoreState::Opened) {
        state.SkipWithError("store did not open on disk");
        return;
    }
    // Saves a first value while the lock is still free, so both variants start from a file that
    // already holds the key.
    store.SetString(BlueprintKey, DesignText());
    store.Save();
    // Declared after the store, so it is destroyed first: the child lets go of the lock before the
    // store closes and the folder is removed.
    std::optional<LockHolder> holder;
    if (locked) {
        holder.emplace(file);
        if (!holder->Holding()) {
            state.SkipWithError("the other process could not take the lock");
            return;
        }
    }
    std::vector<double> samplesUs;
    int failed = 0;
    std::string design = DesignText();
    int counter = 0;
    for (auto _ : state) {
        design[1] = static_cast<char>('a' + counter++ % 26);
        const auto start = std::chrono::steady_clock::now();
        store.SetString(BlueprintKey, design);
        // Failures are counted and do not stop the run, unlike in TimeEach, because under a held
        // lock they are the case being measured.
        failed += store.Save() ? 0 : 1;
        // Kept inside the timed span so that any retry it makes counts against the frame as well.
        store.SaveIfDue();
        const auto stop = std::chrono::steady_clock::now();
        samplesUs.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    }
    std::sort(samplesUs.begin(), samplesUs.end());
    // For 3000 samples the ranks are index 1500 for the median, 2997 for p99.9 and 2999 for the
    // worst. Multiplying by 999 before dividing keeps the integer arithmetic exact. At least one
    // sample is required, which the fixed iteration count provides.
    FrameSave result{samplesUs[samplesUs.size() / 2], samplesUs[samplesUs.size() * 999 / 1000],
                     samplesUs.back(), failed,
                     static_cast<int>(std::count_if(samplesUs.begin(), samplesUs.end(),
                                                    [](double us) { return us > 2000.0; }))};
    state.counters["median_us"] = result.medianUs;
    state.counters["worst_us"] = result.worstUs;
    state.counters["failed"] = failed;
    frameSaves[name] = result;
}

void BM_FrameSaveLockFree(benchmark::State& state) {
    FrameSaves(state, false, "free");
}

void BM_FrameSaveWhileAnotherProcessHoldsTheLock(benchmark::State& state) {
    FrameSaves(state, true, "locked");
}

// The summary prints "of 3000" as literal text, so a change to this count has to be made there
// too.
BENCHMARK(BM_FrameSaveLockFree)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameSaveWhileAnotherProcessHoldsTheLock)->Iterations(3000)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_RawSqliteUpsert)->Iterations(Iterations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreAgainstRawPaired)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_PreferenceStoreSetAndSave)->Iterations(Iterations)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv, [] {
        // The frame-save lines and the store/raw lines are checked separately, so a filter that
        // runs one group still gets its report.
        if (frameSaves.count("free") != 0 && frameSaves.count("locked") != 0) {
            const FrameSave& free = frameSaves["free"];
            const FrameSave& locked = frameSaves["locked"];
            std::printf(
                "frame save, lock free:     median %.1f us, p99.9 %.1f us, worst %.1f us, %d over 2 ms "
                "(%d of 3000 failed)\n",
                free.medianUs, free.p999Us, free.worstUs, free.over2ms, free.failed);
            std::printf(
                "frame save, lock held:     median %.1f us, p99.9 %.1f us, worst %.1f us, %d over 2 ms "
                "(%d of 3000 failed; target worst <= 2000 us)\n",
                locked.medianUs, locked.p999Us, locked.worstUs, locked.over2ms, locked.failed);
            // Guards the two divisions in the line below.
            if (free.medianUs > 0 && free.worstUs > 0)
                std::printf("held/free:                 median %.2fx, worst %.2fx\n",
                            locked.medianUs / free.medianUs, locked.worstUs / free.worstUs);
        }
        // p99 is never below the median of the same samples, so a positive raw median also covers
        // the p99 division further down. The count tests come first so that operator[] cannot
        // insert an empty entry.
        if (results.count("store") == 0 || results.count("raw") == 0 || results["raw"].medianUs <= 0)
            return;
        const Percentiles& store = results["store"];
        const Percentiles& raw = results["raw"];
        std::printf("set+save of a 4 KB string: median %.1f us, p99 %.1f us (target median <= 1000 us)\n",
                    store.medianUs, store.p99Us);
        std::printf("raw SQLite baseline:       median %.1f us, p99 %.1f us\n", raw.medianUs, raw.p99Us);
        std::printf("p99 store/raw:             %.2fx\n", store.p99Us / raw.p99Us);
        if (paired.pairs > 0)
            std::printf("alternating batches:       store %.1f us, raw %.1f us, ratio %s\n", paired.subjectUs,
                        paired.baselineUs, paired.RatioText().c_str());
    });
}
