// Several games on one data folder, and a store that cannot be written: games starting together all open
// the one sound store, a damaged file another game has open stays where it is, and a locked, read-only or
// full store shows what it holds and saves once it can.
#include "host/prefs/child_process.hpp"
#include "host/prefs/preference_store.hpp"
#include "host/prefs/prefs_test_folder.hpp"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

namespace host {
namespace {

using PreferenceStoreSharingTest = PrefsTestFolder;

bool AnyMovedAside(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            return true;
    return false;
}

void AddOne(PreferenceStore& store, const char* key) {
    store.Update([key](PreferenceChange& change) {
        const PreferenceLookup<std::int32_t> stored = change.GetInt(key);
        if (!stored.unreadable)
            change.SetInt(key, stored.value.value_or(0) + 1);
    });
}

// Saves never wait for another game's write lock; a game retries instead.
bool SaveSoon(PreferenceStore& store) {
    return store.SaveWithin(std::chrono::seconds(10));
}

// Six games started at once on a new folder: one creates the store while the others read its schema or
// switch it to WAL. None may take the half-made store for a damaged one or fall back to memory.
TEST_F(PreferenceStoreSharingTest, GamesStartingTogetherAllOpenTheOneStore) {
    constexpr int Games = 6;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        const std::filesystem::path folder = Folder() / ("round-" + std::to_string(round));
        const std::filesystem::path file = folder / "preferences.db";
        StartGate gate;
        std::vector<pid_t> games;
        for (int game = 0; game < Games; ++game) {
            games.push_back(RunChild([&] {
                gate.Pass();
                int lines = 0;
                PreferenceStore store = PreferenceStore::Open(file, [&lines](std::string_view) { ++lines; });
                if (store.State() != PreferenceStoreState::Opened)
                    return 10 + static_cast<int>(store.State());
                AddOne(store, "starts");
                if (!SaveSoon(store))
                    return 20;
                return lines == 0 ? 0 : 30;
            }));
        }
        gate.Open();
        for (pid_t game : games)
            EXPECT_EQ(WaitChild(game), 0) << "10+: opened in another state, 20: never saved, 30: logged";
        EXPECT_FALSE(AnyMovedAside(folder));
        PreferenceStore store = PreferenceStore::Open(file, [](std::string_view) {});
        EXPECT_EQ(store.GetInt("starts"), Games) << "every game's save is in the one file";
    }
}

// A second game finds the file damaged while the first still plays on it: moving it would send the
// first game's saves into the moved file, so it stays, and the first game's saves still land there.
TEST_F(PreferenceStoreSharingTest, ADamagedFileAnotherGameHasOpenStaysWhereItIs) {
    PreferenceStore first = Open();
    ASSERT_EQ(first.State(), PreferenceStoreState::Opened);
    for (int i = 0; i < 200; ++i)
        first.SetString("pad." + std::to_string(i), std::string(100, 'p'));
    ASSERT_TRUE(first.Save());
    // Damage the last page under the first game, the way a failing disk would.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        std::string bytes = ReadBytes(StoreFile());
        ASSERT_GT(bytes.size(), 3u * 4096u);
        for (std::size_t i = bytes.size() - 4096; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(0xA5);
        WriteBytes(StoreFile(), bytes);
    }
    logLines.clear();
    PreferenceStore second = Open();
    EXPECT_EQ(second.State(), PreferenceStoreState::InMemory);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("another game"), std::string::npos) << logLines[0];
    EXPECT_FALSE(AnyMovedAside(Folder()));
    EXPECT_TRUE(std::filesystem::exists(StoreFile()));
}

// Another game holds the write lock when this one starts: the stored progress shows at once, a save waits
// for the lock, and a later save writes everything.
TEST_F(PreferenceStoreSharingTest, AStoreLockedAtStartShowsItsValuesAndSavesOnceFree) {
    {
        PreferenceStore store = Open();
        store.SetInt("S2.HighestUnlocked", 3);
        ASSERT_TRUE(store.Save());
    }
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &blocker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    PreferenceStore store = Open();
    EXPECT_EQ(store.State(), PreferenceStoreState::Opened);
    EXPECT_EQ(store.GetInt("S2.HighestUnlocked"), 3) << "not a fresh install's 1";
    AddOne(store, "S2.HighestUnlocked");
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetInt("S2.HighestUnlocked"), 4);
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);
    EXPECT_TRUE(store.Save());
    store = Open();
    EXPECT_EQ(store.GetInt("S2.HighestUnlocked"), 4);
}

// A child game runs with the store read-only for it (as another user when the tests run as root, where
// permissions would not stop it); the parent gives write access back half-way.
struct ReadOnlyCase {
    const char* name;
    bool folderWritable;
};

TEST_F(PreferenceStoreSharingTest, AReadOnlyStoreShowsItsValuesAndSavesOnceWritable) {
    const bool root = geteuid() == 0;
    for (const ReadOnlyCase& c :
         {ReadOnlyCase{"read-only file", true}, ReadOnlyCase{"read-only folder", false}}) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = Folder() / (c.folderWritable ? "file" : "folder");
        const std::filesystem::path file = folder / "preferences.db";
        std::filesystem::create_directories(folder);
        {
            PreferenceStore store = PreferenceStore::Open(file, [](std::string_view) {});
            store.SetInt("S2.EngineeringPoints", 120);
            ASSERT_TRUE(store.Save());
        }
        namespace fs = std::filesystem;
        const auto set = [](const fs::path& path, fs::perms perms) { fs::permissions(path, perms); };
        set(Folder(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        set(folder, c.folderWritable
                        ? fs::perms::all
                        : (root ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_exec) |
                              fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
        set(file, root ? fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::others_read
                       : fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

        int toChild[2];
        int toParent[2];
        ASSERT_EQ(pipe(toChild), 0);
        ASSERT_EQ(pipe(toParent), 0);
        const pid_t game = RunChild([&] {
            if (root && (setgid(65534) != 0 || setuid(65534) != 0))
                return 9;
            int lines = 0;
            PreferenceStore store = PreferenceStore::Open(file, [&lines](std::string_view) { ++lines; });
            int code = 0;
            if (store.State() != PreferenceStoreState::ReadOnly)
                code = 10 + static_cast<int>(store.State());
            else if (store.GetInt("S2.EngineeringPoints") != 120)
                code = 20;
            AddOne(store, "S2.EngineeringPoints");
            if (code == 0 && store.Save())
                code = 30;
            if (code == 0 && store.GetInt("S2.EngineeringPoints") != 121)
                code = 40;
            char byte = 0;
            if (write(toParent[1], &byte, 1) != 1 || read(toChild[0], &byte, 1) != 1)
                return 50;
            if (code == 0 && !store.SaveWithin(std::chrono::seconds(5)))
                code = 60;
            if (code == 0 && lines != 1)
                code = 70;
            return code;
        });
        char byte = 0;
        ASSERT_EQ(read(toParent[0], &byte, 1), 1);
        set(folder, fs::perms::all);
        set(file, fs::perms::all);
        ASSERT_EQ(write(toChild[1], &byte, 1), 1);
        EXPECT_EQ(WaitChild(game), 0)
            << "10+: wrong state, 20: stored value hidden, 30: saved while read-only, "
               "40: change not shown, 60: no save once writable, 70: not one log line";
        for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]})
            close(fd);
        PreferenceStore store = PreferenceStore::Open(file, [](std::string_view) {});
        EXPECT_EQ(store.GetInt("S2.EngineeringPoints"), 121);
    }
}

// The disk fills up mid-session: saves fail and keep the changes; once there is room, one save writes
// them all, and what was stored before is never damaged.
TEST_F(PreferenceStoreSharingTest, AFullDiskKeepsTheChangesUntilThereIsRoom) {
    {
        PreferenceStore store = Open();
        store.SetInt("S2.Level.1.Stars", 2);
        ASSERT_TRUE(store.Save());
    }
    const pid_t game = RunChild([this] {
        // The file size limit stands in for a full disk: writes past it fail as ENOSPC would.
        std::signal(SIGXFSZ, SIG_IGN);
        PreferenceStore store = PreferenceStore::Open(StoreFile(), [](std::string_view) {});
        if (store.State() != PreferenceStoreState::Opened || store.GetInt("S2.Level.1.Stars") != 2)
            return 10;
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit full{64 * 1024, limit.rlim_max};
        if (setrlimit(RLIMIT_FSIZE, &full) != 0)
            return 11;
        store.SetString("S2.Level.1.Blueprint", std::string(256 * 1024, 'b'));
        store.SetInt("S2.Level.1.Stars", 3);
        if (store.Save())
            return 20;
        if (store.GetInt("S2.Level.1.Stars") != 3 || !store.HasUnsavedChanges())
            return 30;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 12;
        return store.Save() ? 0 : 40;
    });
    EXPECT_EQ(WaitChild(game), 0) << "10+: set-up, 20: saved onto a full disk, 30: change lost, 40: no retry";
    logLines.clear();
    PreferenceStore store = Open();
    EXPECT_EQ(store.State(), PreferenceStoreState::Opened);
    EXPECT_EQ(store.GetInt("S2.Level.1.Stars"), 3);
    EXPECT_EQ(store.GetString("S2.Level.1.Blueprint")->size(), 256u * 1024u);
    EXPECT_TRUE(logLines.empty());
}

} // namespace
} // namespace host
