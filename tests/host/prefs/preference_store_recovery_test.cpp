// Damaged preference files are moved aside whole and replaced by a fresh store; a process killed while
// saving never costs a value it had already saved.
#include "host/prefs/preference_store.hpp"
#include "host/prefs/prefs_test_folder.hpp"

#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace host {
namespace {

using PreferenceStoreRecoveryTest = PrefsTestFolder;

std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("preferences.db.corrupt-")) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

struct DamageCase {
    const char* name;
    void (*damage)(PrefsTestFolder& folder, const std::filesystem::path& file);
    bool withCompanions;
};

void WriteGarbage(PrefsTestFolder&, const std::filesystem::path& file) {
    std::string garbage;
    for (int i = 0; i < 5000; ++i) {
        garbage += static_cast<char>((i * 7919 + 13) % 251);
    }
    std::ofstream(file, std::ios::binary) << garbage;
    std::ofstream(file.string() + "-wal", std::ios::binary) << "stale wal";
    std::ofstream(file.string() + "-shm", std::ios::binary) << "stale shm";
}

void WriteTruncated(PrefsTestFolder&, const std::filesystem::path& file) {
    {
        PreferenceStore store = PreferenceStore::Open(file, [](std::string_view) {});
        for (int i = 0; i < 64; ++i) {
            store.SetString("S2.Level." + std::to_string(i) + ".Blueprint", std::string(2000, 'a' + i % 26));
        }
        ASSERT_TRUE(store.Save());
    }
    std::uintmax_t size = std::filesystem::file_size(file);
    ASSERT_GT(size, 8u * 4096u);
    std::filesystem::resize_file(file, size / 2);
}

void WriteForeignDatabase(PrefsTestFolder&, const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(PreferenceStoreRecoveryTest, ADamagedFileIsMovedAsideWholeAndAFreshStoreIsUsed) {
    const DamageCase cases[] = {
        {"garbage", WriteGarbage, true},
        {"truncated", WriteTruncated, false},
        {"foreign database", WriteForeignDatabase, false},
    };
    for (const DamageCase& damageCase : cases) {
        SCOPED_TRACE(damageCase.name);
        std::filesystem::path file = StoreFile();
        damageCase.damage(*this, file);
        std::string original = ReadBytes(file);
        logLines.clear();

        {
            PreferenceStore store = Open();
            EXPECT_EQ(store.State(), PreferenceStoreState::Recovered);
            EXPECT_EQ(logLines.size(), 1u);
            EXPECT_FALSE(store.HasKey("S2.Level.0.Blueprint"));
            store.SetInt("S2.HighestUnlocked", 2);
            EXPECT_TRUE(store.Save());
        }

        std::vector<std::filesystem::path> moved = MovedAside(Folder());
        ASSERT_FALSE(moved.empty());
        std::filesystem::path aside;
        for (const auto& path : moved) {
            if (!path.string().ends_with("-wal") && !path.string().ends_with("-shm")) {
                aside = path;
            }
        }
        ASSERT_FALSE(aside.empty());
        EXPECT_TRUE(ReadBytes(aside) == original) << "the damaged file is kept exactly as found";
        if (damageCase.withCompanions) {
            EXPECT_TRUE(ReadBytes(aside.string() + "-wal") == "stale wal");
            // The -shm only indexes the WAL and SQLite rebuilds it on sight; it must move, its bytes don't
            // matter.
            EXPECT_TRUE(std::filesystem::exists(aside.string() + "-shm"));
        }
        EXPECT_NE(logLines.front().find(aside.filename().string()), std::string::npos) << logLines.front();

        logLines.clear();
        PreferenceStore reopened = Open();
        EXPECT_EQ(reopened.State(), PreferenceStoreState::Opened);
        EXPECT_EQ(reopened.GetInt("S2.HighestUnlocked"), 2);
        EXPECT_TRUE(logLines.empty());

        for (const auto& path : moved) {
            std::filesystem::remove(path);
        }
        std::filesystem::remove(file);
    }
}

TEST_F(PreferenceStoreRecoveryTest, TwoRecoveriesInOneSecondKeepBothDamagedFiles) {
    for (int round = 0; round < 2; ++round) {
        WriteGarbage(*this, StoreFile());
        std::filesystem::remove(StoreFile().string() + "-wal");
        std::filesystem::remove(StoreFile().string() + "-shm");
        PreferenceStore store = Open();
        EXPECT_EQ(store.State(), PreferenceStoreState::Recovered);
    }
    EXPECT_EQ(MovedAside(Folder()).size(), 2u);
}

// The child counts up under one key and reports each value whose Save returned true; the parent kills it
// at an arbitrary moment. Several rounds land the kill at different points of the save.
TEST_F(PreferenceStoreRecoveryTest, AKilledWriterLosesNoReportedSave) {
    const std::string key = "S2.EngineeringPoints";
    const std::string padding(3000, 'p');
    std::int32_t lastReported = 0;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(pipeEnds[0]);
            PreferenceStore store = PreferenceStore::Open(StoreFile(), [](std::string_view) {});
            std::int32_t counter = store.GetInt(key).value_or(0);
            for (;;) {
                ++counter;
                store.SetInt(key, counter);
                store.SetString("padding", padding + std::to_string(counter));
                if (store.Save() && write(pipeEnds[1], &counter, sizeof counter) != sizeof counter) {
                    _exit(2);
                }
            }
        }
        close(pipeEnds[1]);
        std::int32_t value = 0;
        int reports = 0;
        // Wait for some progress, then kill at a moment that varies by round.
        while (reports < 50 && read(pipeEnds[0], &value, sizeof value) == sizeof value) {
            lastReported = value;
            ++reports;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(173 * round + 37));
        kill(child, SIGKILL);
        // Reports already in the pipe were saved before the kill and count too.
        while (read(pipeEnds[0], &value, sizeof value) == sizeof value) {
            lastReported = value;
        }
        close(pipeEnds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with status " << status;

        logLines.clear();
        PreferenceStore store = Open();
        EXPECT_EQ(store.State(), PreferenceStoreState::Opened);
        EXPECT_TRUE(logLines.empty());
        std::optional<std::int32_t> stored = store.GetInt(key);
        ASSERT_TRUE(stored.has_value());
        EXPECT_GE(*stored, lastReported);
        EXPECT_EQ(store.GetString("padding"), padding + std::to_string(*stored))
            << "one save, one transaction";
        EXPECT_GT(lastReported, 0);
    }
}

} // namespace
} // namespace host
