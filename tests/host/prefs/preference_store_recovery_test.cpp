// Damaged preference files are moved aside whole and replaced by a fresh store holding every value that
// still reads; another version's store is left alone; a process killed while saving, alone or beside a
// second game, never costs a value it had already saved.
#include "host/prefs/child_process.hpp"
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
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("preferences.db.corrupt-"))
            found.push_back(entry.path());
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
    for (int i = 0; i < 5000; ++i)
        garbage += static_cast<char>((i * 7919 + 13) % 251);
    std::ofstream(file, std::ios::binary) << garbage;
    std::ofstream(file.string() + "-wal", std::ios::binary) << "stale wal";
    std::ofstream(file.string() + "-shm", std::ios::binary) << "stale shm";
}

void WriteTruncated(PrefsTestFolder&, const std::filesystem::path& file) {
    {
        PreferenceStore store = PreferenceStore::Open(file, [](std::string_view) {});
        for (int i = 0; i < 64; ++i)
            store.SetString("S2.Level." + std::to_string(i) + ".Blueprint", std::string(2000, 'a' + i % 26));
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
            // What is kept of the truncated store must be exactly what was written.
            const std::optional<std::string> kept = store.GetString("S2.Level.0.Blueprint");
            EXPECT_TRUE(!kept || *kept == std::string(2000, 'a'));
            store.SetInt("S2.HighestUnlocked", 2);
            EXPECT_TRUE(store.Save());
        }

        std::vector<std::filesystem::path> moved = MovedAside(Folder());
        ASSERT_FALSE(moved.empty());
        std::filesystem::path aside;
        for (const auto& path : moved)
            if (!path.string().ends_with("-wal") && !path.string().ends_with("-shm"))
                aside = path;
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

        for (const auto& path : moved)
            std::filesystem::remove(path);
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
                if (store.Save() && write(pipeEnds[1], &counter, sizeof counter) != sizeof counter)
                    _exit(2);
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
        while (read(pipeEnds[0], &value, sizeof value) == sizeof value)
            lastReported = value;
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

struct SalvageCase {
    const char* name;
    std::string lostKey; ///< the key whose page is damaged
    // Overwrites part of one page of the closed store file.
    void (*damage)(std::string& bytes, std::size_t page);
    const char* marker; ///< bytes that lie on the page to damage
};

// One bad page (a value's overflow page, or a leaf of the key index) costs the rows on it and nothing more:
// every progress key and every other design survive into the fresh store.
TEST_F(PreferenceStoreRecoveryTest, ADamagedPageCostsOnlyTheValuesOnIt) {
    const SalvageCase cases[] = {
        {"overflow page of one design", "S2.Level.5.Blueprint",
         [](std::string& bytes, std::size_t page) {
             // The next-page pointer of every page of that design's text now points nowhere.
             for (std::size_t p = page; p < bytes.size() / 4096; ++p)
                 if (bytes.compare(p * 4096 + 4, 64, std::string(64, 'F')) == 0)
                     bytes.replace(p * 4096, 4, "\x7f\xff\xff\xff");
         },
         nullptr},
        {"leaf of the key index", "k.150",
         [](std::string& bytes, std::size_t page) {
             bytes.replace(page * 4096, 4096, std::string(4096, '\xa5'));
         },
         "k.150"},
    };
    for (const SalvageCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            PreferenceStore store = Open();
            store.SetInt("S2.EngineeringPoints", 1234);
            store.SetInt("S2.HighestUnlocked", 3);
            store.SetInt("S2.Level.1.Stars", 3);
            store.SetFloat("S2.Level.1.BestTime", 17.5f);
            for (int level = 1; level <= 10; ++level)
                store.SetString("S2.Level." + std::to_string(level) + ".Blueprint",
                                std::string(6000, static_cast<char>('A' + level)));
            for (int i = 0; i < 300; ++i) {
                char key[16];
                std::snprintf(key, sizeof key, "k.%03d", i);
                store.SetString(key, std::string(40, 'k'));
            }
            ASSERT_TRUE(store.Save());
        }
        std::string bytes = ReadBytes(StoreFile());
        const std::optional<std::size_t> page = c.marker != nullptr ? FindLeaf(bytes, c.marker) : 1;
        ASSERT_TRUE(page.has_value());
        c.damage(bytes, *page);
        WriteBytes(StoreFile(), bytes);

        logLines.clear();
        // As the game does for its designs: a text that no longer reads whole is not one to keep.
        PreferenceStore store = PreferenceStore::Open(
            StoreFile(), [this](std::string_view line) { logLines.emplace_back(line); },
            [](std::string_view, const PreferenceValue& value) {
                const auto* text = std::get_if<std::string>(&value);
                return text == nullptr || ((text->size() == 6000 || text->size() == 40) &&
                                           text->find_first_not_of(text->front()) == std::string::npos);
            });
        EXPECT_EQ(store.State(), PreferenceStoreState::Recovered);
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find("kept "), std::string::npos) << logLines[0];
        EXPECT_EQ(store.GetInt("S2.EngineeringPoints"), 1234);
        EXPECT_EQ(store.GetInt("S2.HighestUnlocked"), 3);
        EXPECT_EQ(store.GetInt("S2.Level.1.Stars"), 3);
        EXPECT_EQ(store.GetFloat("S2.Level.1.BestTime"), 17.5f);
        EXPECT_FALSE(store.HasKey(c.lostKey));
        int designs = 0;
        for (int level = 1; level <= 10; ++level) {
            const std::optional<std::string> text =
                store.GetString("S2.Level." + std::to_string(level) + ".Blueprint");
            if (text) {
                EXPECT_TRUE(*text == std::string(6000, static_cast<char>('A' + level)))
                    << level << ": " << text->size() << " " << text->substr(0, 3);
                ++designs;
            }
        }
        EXPECT_GE(designs, 9) << logLines[0];
        int small = 0;
        for (int i = 0; i < 300; ++i) {
            char key[16];
            std::snprintf(key, sizeof key, "k.%03d", i);
            small += store.HasKey(key) ? 1 : 0;
        }
        EXPECT_GE(small, 200) << "only the rows of one page may go";
        EXPECT_TRUE(store.HasKey("k.000") && store.HasKey("k.299"));

        store = PreferenceStore::OpenInMemory();
        std::filesystem::remove_all(Folder());
        std::filesystem::create_directories(Folder());
    }
}

// A later version of the game may add to the store; this one must neither read it as damaged nor
// replace it, and says why it plays without it.
TEST_F(PreferenceStoreRecoveryTest, AStoreOfAnotherVersionIsLeftUntouched) {
    const char* layouts[] = {
        "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
        "PRAGMA user_version = 2",
        "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, changed) "
        "WITHOUT ROWID; PRAGMA user_version = 1",
    };
    for (const char* layout : layouts) {
        SCOPED_TRACE(layout);
        std::filesystem::remove(StoreFile());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, (std::string("PRAGMA application_id = 1447120464;") + layout).c_str(),
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        const std::string original = ReadBytes(StoreFile());

        logLines.clear();
        {
            PreferenceStore store = Open();
            EXPECT_EQ(store.State(), PreferenceStoreState::InMemory);
            ASSERT_EQ(logLines.size(), 1u);
            EXPECT_NE(logLines[0].find("another version of the game"), std::string::npos) << logLines[0];
            store.SetInt("S2.HighestUnlocked", 2);
            EXPECT_FALSE(store.Save());
        }
        EXPECT_TRUE(MovedAside(Folder()).empty());
        EXPECT_TRUE(ReadBytes(StoreFile()) == original) << "not one byte changed";
    }
}

// Two games on one folder, killed at arbitrary moments: each counts saves under its own key and adds to a
// shared total. No save either reported is lost, and the total holds every reported addition.
TEST_F(PreferenceStoreRecoveryTest, TwoKilledGamesLoseNoReportedSave) {
    const std::string shared = "S2.EngineeringPoints";
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        struct Game {
            std::string key;
            int pipe[2];
            pid_t pid;
            std::int32_t lastReported = 0;
            std::int32_t reports = 0;
        };
        Game games[2] = {{"own.a", {}, 0}, {"own.b", {}, 0}};
        for (Game& game : games) {
            ASSERT_EQ(pipe(game.pipe), 0);
            game.pid = RunChild([&] {
                close(game.pipe[0]);
                PreferenceStore store = PreferenceStore::Open(StoreFile(), [](std::string_view) {});
                std::int32_t counter = store.GetInt(game.key).value_or(0);
                for (;;) {
                    ++counter;
                    store.SetInt(game.key, counter);
                    store.Update([&shared](PreferenceChange& change) {
                        const PreferenceLookup<std::int32_t> total = change.GetInt(shared);
                        if (!total.unreadable)
                            change.SetInt(shared, total.value.value_or(0) + 1);
                    });
                    if (store.Save() && write(game.pipe[1], &counter, sizeof counter) != sizeof counter)
                        return 2;
                }
            });
            close(game.pipe[1]);
        }
        for (Game& game : games) {
            std::int32_t value = 0;
            while (game.reports < 30 && read(game.pipe[0], &value, sizeof value) == sizeof value) {
                game.lastReported = value;
                ++game.reports;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(211 * round + 53));
        kill(games[0].pid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::microseconds(97 * round));
        kill(games[1].pid, SIGKILL);
        for (Game& game : games) {
            std::int32_t value = 0;
            while (read(game.pipe[0], &value, sizeof value) == sizeof value) {
                game.lastReported = value;
                ++game.reports;
            }
            close(game.pipe[0]);
            EXPECT_EQ(WaitChild(game.pid), 128 + SIGKILL);
        }

        logLines.clear();
        PreferenceStore store = Open();
        EXPECT_EQ(store.State(), PreferenceStoreState::Opened);
        EXPECT_TRUE(logLines.empty());
        for (const Game& game : games)
            EXPECT_GE(store.GetInt(game.key).value_or(0), game.lastReported) << game.key;
        // A save that met the other game's lock is retried by the next, which then carries several
        // additions: each game's own counter and its share of the total still move in one transaction.
        const std::int32_t total = store.GetInt(shared).value_or(0);
        EXPECT_GE(total, games[0].lastReported + games[1].lastReported);
        EXPECT_EQ(total, store.GetInt("own.a").value_or(0) + store.GetInt("own.b").value_or(0));
    }
}

} // namespace
} // namespace host
