// Progress when the store is shared or failing: two games on one data folder add up instead of
// overwriting each other, and a record the store cannot read is never lowered by a later run.
#include "game/flow/s2_progress.hpp"
#include "host/prefs/child_process.hpp"
#include "host/prefs/prefs_test_folder.hpp"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace game {
namespace {

using S2ProgressSharingTest = host::PrefsTestFolder;

// Each game banks 1,000 single points and finishes level 1 now and then, ever faster; the other game's
// runs are slower. Every point counts, the best time is the fastest of all and the stars the most.
TEST_F(S2ProgressSharingTest, TwoGamesOnOneFolderLoseNoUpdate) {
    constexpr int Adds = 1000;
    host::StartGate gate;
    std::vector<pid_t> games;
    for (int game = 0; game < 2; ++game) {
        games.push_back(host::RunChild([&, game] {
            gate.Pass();
            host::PreferenceStore store = host::PreferenceStore::Open(StoreFile(), [](std::string_view) {});
            for (int i = 1; i <= Adds; ++i) {
                S2Progress(&store).AddEngineeringPoints(1);
                if (i % 100 == 0) {
                    const float time = (game == 0 ? 40.0f : 60.0f) - static_cast<float>(i) / 100.0f;
                    // Game 0 earns 2 stars (slow, cheap); game 1 earns 1 (slow, dear), until its last run.
                    S2Progress(&store).CompleteLevel(1, time, game == 0 || i == Adds ? 60.0f : 80.0f, 90.0f,
                                                     18.0f, 70.0f);
                }
            }
            // Saves never wait for the other game's lock; at the end this one waits, as the game does at
            // exit.
            const bool saved = store.SaveWithin(std::chrono::seconds(10));
            return saved ? 0 : 1;
        }));
    }
    gate.Open();
    for (pid_t game : games)
        ASSERT_EQ(host::WaitChild(game), 0);

    host::PreferenceStore store = Open();
    EXPECT_EQ(S2Progress(&store).EngineeringPoints(), 2 * Adds);
    EXPECT_EQ(S2Progress(&store).BestTime(1), 30.0f);
    EXPECT_EQ(S2Progress(&store).Stars(1), 2);
    EXPECT_EQ(S2Progress(&store).HighestUnlocked(), 2);
}

void WritePage(const std::filesystem::path& file, std::size_t page, const std::string& bytes) {
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(static_cast<std::streamoff>(page * 4096));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Another connection's commit makes the game's connection drop its cached pages, as a second game would.
void CommitElsewhere(const std::filesystem::path& file, const char* key) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const std::string sql = std::string("INSERT OR REPLACE INTO preferences VALUES('") + key + "', 0, 1)";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// The page holding level 1's record goes bad mid-session, and a worse run of level 1 finishes: it must
// not write 1 star or its slower time over what is stored. Once the page reads again, the stored record
// stands and the run's unlock is saved.
TEST_F(S2ProgressSharingTest, ARecordThatCannotBeReadIsNeverLowered) {
    host::PreferenceStore store = Open();
    ASSERT_EQ(S2Progress(&store).CompleteLevel(1, 17.5f, 69.5f, 90.0f, 18.0f, 70.0f), 3);
    // Enough other keys that level 1's record has a leaf page of its own kind.
    for (int i = 0; i < 300; ++i)
        store.SetString("zz." + std::to_string(1000 + i), std::string(40, 'z'));
    ASSERT_TRUE(store.Save());
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const std::string bytes = ReadBytes(StoreFile());
    const std::optional<std::size_t> page = host::FindLeaf(bytes, "S2.Level.1.Stars");
    ASSERT_TRUE(page.has_value());
    const std::string good = bytes.substr(*page * 4096, 4096);
    WritePage(StoreFile(), *page, std::string(4096, '\xa5'));
    CommitElsewhere(StoreFile(), "zz.9999");
    ASSERT_TRUE(store.LookupInt("S2.Level.1.Stars").unreadable) << "the damage must show to the game";

    EXPECT_EQ(S2Progress(&store).CompleteLevel(1, 25.0f, 80.0f, 90.0f, 18.0f, 70.0f), 1);
    EXPECT_FALSE(store.Save()) << "nothing may be written on a guess";
    EXPECT_EQ(ReadBytes(StoreFile()).substr(*page * 4096, 4096), std::string(4096, '\xa5'));

    WritePage(StoreFile(), *page, good);
    CommitElsewhere(StoreFile(), "zz.9998");
    EXPECT_EQ(S2Progress(&store).Stars(1), 3);
    EXPECT_TRUE(store.Save());
    store = Open();
    EXPECT_EQ(S2Progress(&store).Stars(1), 3);
    EXPECT_EQ(S2Progress(&store).BestTime(1), 17.5f);
    EXPECT_EQ(S2Progress(&store).HighestUnlocked(), 2);
}

} // namespace
} // namespace game
