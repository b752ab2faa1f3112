// A damaged store gives back every row that still lies whole on its leaf pages, whatever its index pages
// say; a salvage killed at any write, sync or rename loses nothing on the next start; games starting
// together on one damaged file open the one replacement; a bad -wal or -shm costs no row of a sound file.
#include "host/prefs/child_process.hpp"
#include "host/prefs/preference_store.hpp"
#include "host/prefs/prefs_test_folder.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace host {
namespace {

using PreferenceStoreSalvageTest = PrefsTestFolder;

constexpr std::size_t PageSize = 4096;

// A whole game: ten levels with stars, times, designs long enough for overflow pages and milestones, and
// the three totals. 93 rows.
std::vector<std::string> WriteWholeGame(const std::filesystem::path& file) {
    std::vector<std::string> keys;
    PreferenceStore store = PreferenceStore::Open(file, [](std::string_view) {});
    auto set = [&](const std::string& key, auto value) {
        keys.push_back(key);
        if constexpr (std::is_same_v<decltype(value), std::string>)
            store.SetString(key, value);
        else if constexpr (std::is_same_v<decltype(value), float>)
            store.SetFloat(key, value);
        else
            store.SetInt(key, value);
    };
    set("S2.HighestUnlocked", 10);
    set("S2.Sound", 1);
    set("S2.EngineeringPoints", 4321);
    for (int level = 1; level <= 10; ++level) {
        const std::string prefix = "S2.Level." + std::to_string(level) + ".";
        set(prefix + "Stars", 1 + level % 3);
        set(prefix + "BestTime", 10.0f + static_cast<float>(level));
        set(prefix + "Blueprint", std::string(5000 + 5 * level, static_cast<char>('a' + level)));
        for (int m = 0; m < 6; ++m)
            set(prefix + "Milestone.m" + std::to_string(m), 1);
    }
    EXPECT_TRUE(store.Save());
    return keys;
}

// The value written under `key` by WriteWholeGame, as text, to compare whatever its type.
std::string Expected(const std::string& key) {
    if (key == "S2.HighestUnlocked")
        return "10";
    if (key == "S2.Sound")
        return "1";
    if (key == "S2.EngineeringPoints")
        return "4321";
    const int level = std::atoi(key.c_str() + 9);
    if (key.ends_with(".Stars"))
        return std::to_string(1 + level % 3);
    if (key.ends_with(".BestTime"))
        return std::to_string(10.0f + static_cast<float>(level));
    if (key.ends_with(".Blueprint"))
        return std::string(5000 + 5 * level, static_cast<char>('a' + level));
    return "1";
}

std::string Read(const PreferenceStore& store, const std::string& key) {
    if (auto i = store.GetInt(key))
        return std::to_string(*i);
    if (auto f = store.GetFloat(key))
        return std::to_string(*f);
    return store.GetString(key).value_or("<absent>");
}

// Checks every row that is there is exact and returns how many are there.
std::size_t CountKept(const PreferenceStore& store, const std::vector<std::string>& keys) {
    std::size_t kept = 0;
    for (const std::string& key : keys) {
        const std::string value = Read(store, key);
        if (value == "<absent>")
            continue;
        EXPECT_EQ(value, Expected(key)) << key;
        ++kept;
    }
    return kept;
}

// Page numbers (from 1) of the key index's leaf pages (type 0x0A) and interior pages (type 0x02).
std::vector<std::size_t> PagesOfType(const std::string& bytes, char type) {
    std::vector<std::size_t> pages;
    for (std::size_t page = 1; page < bytes.size() / PageSize; ++page)
        if (bytes[page * PageSize] == type)
            pages.push_back(page + 1);
    return pages;
}

TEST_F(PreferenceStoreSalvageTest, RowsOnWholeLeafPagesSurviveWhateverTheIndexPagesSay) {
    struct Case {
        const char* name;
        int smashedLeaves;
        bool smashRoot;
    };
    for (const Case& c :
         {Case{"root page", 0, true}, Case{"two leaf pages", 2, false}, Case{"root and a leaf", 1, true}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Folder());
        std::filesystem::create_directories(Folder());
        const std::vector<std::string> keys = WriteWholeGame(StoreFile());
        ASSERT_EQ(keys.size(), 93u);
        std::string bytes = ReadBytes(StoreFile());
        const std::vector<std::size_t> interior = PagesOfType(bytes, '\x02');
        const std::vector<std::size_t> leaves = PagesOfType(bytes, '\x0a');
        ASSERT_EQ(interior, std::vector<std::size_t>{2}) << "the table's root is its only interior page";
        ASSERT_GE(leaves.size(), 3u);
        // Rows on the pages that stay whole: all rows less the cells of the smashed pages (in a table
        // without rowids the interior pages hold rows too, those that divide the leaves).
        std::size_t lostRows = 0;
        auto smash = [&](std::size_t page) {
            const std::size_t at = (page - 1) * PageSize;
            lostRows +=
                static_cast<unsigned char>(bytes[at + 3]) * 256u + static_cast<unsigned char>(bytes[at + 4]);
            bytes.replace(at, PageSize, std::string(PageSize, '\xa5'));
        };
        for (int i = 0; i < c.smashedLeaves; ++i)
            smash(leaves[2 * static_cast<std::size_t>(i)]);
        if (c.smashRoot)
            smash(2);
        WriteBytes(StoreFile(), bytes);

        logLines.clear();
        PreferenceStore store = Open();
        EXPECT_EQ(store.State(), PreferenceStoreState::Recovered);
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_EQ(CountKept(store, keys), keys.size() - lostRows) << logLines[0];
        // Only the rows that divide the leaves lie on the root.
        EXPECT_LE(c.smashedLeaves == 0 ? lostRows : 0u, 4u);
    }
}

// The damaged whole game of the test above with its root page smashed, as bytes to lay down again.
std::string DamagedWholeGame(const std::filesystem::path& file, std::vector<std::string>& keys) {
    keys = WriteWholeGame(file);
    std::ifstream in(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    bytes.replace(PageSize, PageSize, std::string(PageSize, '\xa5'));
    return bytes;
}

std::size_t KeptAfterStart(const std::filesystem::path& file, const std::vector<std::string>& keys,
                           PreferenceValueCheck check = {}) {
    PreferenceStore store = PreferenceStore::Open(
        file, [](std::string_view) {}, std::move(check));
    return CountKept(store, keys);
}

// What the game's own check makes of this fixture: its "designs" are no designs, so they are dropped.
bool AsTheGameChecks(std::string_view key, const PreferenceValue&) {
    return !key.ends_with(".Blueprint");
}

// The game is killed at the Nth call of each system call that writes, syncs, renames or removes a file,
// for every N the salvage reaches; the next start must keep what an uninterrupted salvage keeps.
TEST_F(PreferenceStoreSalvageTest, ASalvageKilledAtAnyWriteSyncOrRenameLosesNothing) {
    if (std::system("strace -V >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is not installed (scripts/deps.sh installs it)";
    std::vector<std::string> keys;
    const std::string damaged = DamagedWholeGame(StoreFile(), keys);
    const std::filesystem::path folder = Folder() / "game";
    const auto layDown = [&] {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        WriteBytes(folder / "preferences.db", damaged);
    };
    // A sanitizer build's leak check stops the process under a tracer, which strace already is.
    const std::string game =
        std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \"") +
        VANTOREL_BINARY + "\" --headless --frames 1 --data-dir \"" + folder.string() + "\"";
    layDown();
    ASSERT_EQ(std::system((game + " >/dev/null 2>&1").c_str()), 0);
    const std::size_t uninterrupted = KeptAfterStart(folder / "preferences.db", keys, AsTheGameChecks);
    // The game drops this fixture's ten "designs" (they are not designs); everything else is kept.
    ASSERT_GE(uninterrupted, 80u);

    int kills = 0;
    for (const char* call : {"write", "pwrite64", "fsync", "fdatasync", "rename", "renameat", "renameat2",
                             "unlink", "unlinkat", "ftruncate", "copy_file_range", "sendfile"}) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(call) + " #" + std::to_string(n));
            layDown();
            const std::string traced = "strace -f -qq -o /dev/null -e trace=" + std::string(call) +
                                       " -e inject=" + call + ":signal=KILL:when=" + std::to_string(n) +
                                       " env " + game + " >/dev/null 2>&1";
            const int status = std::system(traced.c_str());
            const bool killed = !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            EXPECT_EQ(KeptAfterStart(folder / "preferences.db", keys, AsTheGameChecks), uninterrupted);
            if (!killed)
                break;
            ++kills;
            ASSERT_LT(n, 400) << "the game never got past this call";
        }
    }
    EXPECT_GT(kills, 20) << "the kills must land inside the salvage";
}

// Several games started at once on one damaged file: one replaces it, the others wait for it and open the
// replacement; none plays on in memory as if the progress were fresh.
TEST_F(PreferenceStoreSalvageTest, GamesStartingTogetherOnADamagedFileAllOpenTheReplacement) {
    constexpr int Games = 6;
    std::vector<std::string> keys;
    const std::string damaged = DamagedWholeGame(StoreFile(), keys);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        WriteBytes(StoreFile(), damaged);
        StartGate gate;
        std::vector<pid_t> games;
        for (int game = 0; game < Games; ++game) {
            games.push_back(RunChild([&] {
                gate.Pass();
                PreferenceStore store = PreferenceStore::Open(StoreFile(), [](std::string_view) {});
                if (store.State() != PreferenceStoreState::Recovered &&
                    store.State() != PreferenceStoreState::Opened)
                    return 10 + static_cast<int>(store.State());
                return store.GetInt("S2.EngineeringPoints") == 4321 ? 0 : 20;
            }));
        }
        gate.Open();
        for (pid_t game : games)
            EXPECT_EQ(WaitChild(game), 0) << "10+: opened in another state, 20: progress not shown";
        EXPECT_GT(KeptAfterStart(StoreFile(), keys), 85u);
        std::size_t movedAside = 0;
        for (const auto& entry : std::filesystem::directory_iterator(Folder()))
            movedAside += entry.path().filename().string().ends_with("-wal") ||
                                  entry.path().filename().string().ends_with("-shm")
                              ? 0
                              : entry.path().string().find(".corrupt-") != std::string::npos;
        EXPECT_EQ(movedAside, static_cast<std::size_t>(round + 1)) << "one game replaced the file, once";
    }
}

void WriteForeignWal(const std::filesystem::path& beside) {
    const std::filesystem::path other = beside.parent_path() / "other.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode = WAL; CREATE TABLE t(a, b); "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                           "INSERT INTO t SELECT i, randomblob(200) FROM n",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    std::filesystem::copy_file(other.string() + "-wal", beside.string() + "-wal",
                               std::filesystem::copy_options::overwrite_existing);
}

// A store whose file is sound keeps every row however bad its -wal or -shm is: those are what go aside.
TEST_F(PreferenceStoreSalvageTest, ABadWalOrShmBesideASoundFileCostsNoRow) {
    struct Case {
        const char* name;
        void (*spoil)(const std::filesystem::path& file);
    };
    const Case cases[] = {
        {"another database's wal", WriteForeignWal},
        {"garbage wal and shm",
         [](const std::filesystem::path& file) {
             std::string garbage;
             for (int i = 0; i < 40000; ++i)
                 garbage += static_cast<char>((i * 7919 + 13) % 251);
             std::ofstream(file.string() + "-wal", std::ios::binary) << garbage;
             std::ofstream(file.string() + "-shm", std::ios::binary) << garbage;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Folder());
        std::filesystem::create_directories(Folder());
        const std::vector<std::string> keys = WriteWholeGame(StoreFile());
        c.spoil(StoreFile());
        logLines.clear();
        {
            PreferenceStore store = Open();
            EXPECT_EQ(CountKept(store, keys), keys.size());
            store.SetInt("S2.EngineeringPoints", 4321);
            EXPECT_TRUE(store.Save());
        }
        EXPECT_EQ(KeptAfterStart(StoreFile(), keys), keys.size()) << (logLines.empty() ? "" : logLines[0]);
        // Whatever went aside went whole: the file with its -wal and -shm under one name.
        for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
            const std::string name = entry.path().filename().string();
            if (name.find(".corrupt-") != std::string::npos && !name.ends_with("-wal") &&
                !name.ends_with("-shm")) {
                EXPECT_TRUE(std::filesystem::exists(entry.path().string() + "-wal")) << name;
                EXPECT_TRUE(std::filesystem::exists(entry.path().string() + "-shm")) << name;
            }
        }
        EXPECT_FALSE(std::filesystem::exists(StoreFile().string() + ".salvaged"));
        EXPECT_FALSE(std::filesystem::exists(StoreFile().string() + ".salvage-new"));
    }
}

} // namespace
} // namespace host
