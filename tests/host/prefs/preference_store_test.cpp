// The preference store: values, durability, damaged files and hostile text.
#include "host/prefs/preference_store.hpp"
#include "host/prefs/prefs_test_folder.hpp"

#include <bit>
#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace host {
namespace {

using PreferenceStoreTest = PrefsTestFolder;

// With 16 characters repeated 256 times it yields the 4096-byte sample string below; a count of
// zero or less yields an empty one.
std::string Repeat(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Exactness is judged on the bits: -0 and NaN payloads must survive as written.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// One sample set for all stages of the round-trip test. Write and Expect build the same keys from
// each value's index, so floats[2] is stored and read as "float.2", and a value added to a list is
// covered without touching the test.
struct TypedValues {
    // The two limits show that the full 32-bit range survives, sign included.
    std::vector<std::int32_t> ints = {0, 1, -1, std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max()};
    // These are values that a detour through decimal text or a plain comparison could blur:
    // negative zero, the smallest denormal, an infinity, and a quiet NaN whose low bits 0x1234
    // must come back too.
    std::vector<float> floats = {0.0f,
                                 -0.0f,
                                 17.5f,
                                 0.1f,
                                 std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::max(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::bit_cast<float>(0x7fc01234u)};
    // The explicit length 3 keeps the zero byte inside "a\0b"; without it the string would end
    // after "a". The empty string must read back as present and empty, which differs from an
    // absent key, and the last one is not valid UTF-8.
    std::vector<std::string> strings = {"", "工程分 ✓", Repeat("0123456789abcdef", 256),
                                        std::string("a\0b", 3), "\xff\xfe not utf-8"};

    void Write(PreferenceStore& store) const {
        for (std::size_t i = 0; i < ints.size(); ++i)
            store.SetInt("int." + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < floats.size(); ++i)
            store.SetFloat("float." + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < strings.size(); ++i)
            store.SetString("string." + std::to_string(i), strings[i]);
    }

    void Expect(const PreferenceStore& store, const char* when) const {
        SCOPED_TRACE(when);
        for (std::size_t i = 0; i < ints.size(); ++i)
            EXPECT_EQ(store.GetInt("int." + std::to_string(i)), ints[i]) << "int " << i;
        // A float comparison would fail here for NaN, which never equals itself, and would accept
        // 0 for -0, so both sides go through Bits. The presence check must come before the
        // dereference; when it fails it leaves only Expect, and the calling test carries on.
        for (std::size_t i = 0; i < floats.size(); ++i) {
            std::optional<float> read = store.GetFloat("float." + std::to_string(i));
            ASSERT_TRUE(read.has_value()) << "float " << i;
            EXPECT_EQ(Bits(*read), Bits(floats[i])) << "float " << i;
        }
        for (std::size_t i = 0; i < strings.size(); ++i)
            EXPECT_EQ(store.GetString("string." + std::to_string(i)), strings[i]) << "string " << i;
    }
};

// The same values are checked while pending, after the save in the same store, and in a new store.
// The inner scope destroys the first store before the second opens, so the last check can only be
// answered from the disk.
TEST_F(PreferenceStoreTest, EachTypeRoundTripsExactlyBeforeSaveAfterSaveAndAfterReopen) {
    TypedValues values;
    {
        PreferenceStore store = Open();
        ASSERT_EQ(store.State(), PreferenceStoreState::Opened);
        values.Write(store);
        values.Expect(store, "before save");
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.HasUnsavedChanges());
        values.Expect(store, "after save");
    }
    PreferenceStore reopened = Open();
    EXPECT_EQ(reopened.State(), PreferenceStoreState::Opened);
    values.Expect(reopened, "after reopen");
    EXPECT_TRUE(logLines.empty());
}

TEST_F(PreferenceStoreTest, AKeyOfAnotherTypeReadsAsAbsent) {
    PreferenceStore store = Open();
    store.SetInt("n", 3);
    store.SetFloat("f", 3.0f);
    store.SetString("s", "3");
    // Pass 0 reads the pending values, then saves and reopens, so pass 1 repeats the checks on
    // stored ones. The save at the end of pass 1 has nothing new to write and must still report
    // success.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "pending" : "stored");
        // Getters return optionals, so these lines test presence and not the value: the int 3
        // under "n" must not be converted to 3.0 or "3". HasKey ignores the type, which is why it
        // still finds all three keys.
        EXPECT_FALSE(store.GetFloat("n"));
        EXPECT_FALSE(store.GetString("n"));
        EXPECT_FALSE(store.GetInt("f"));
        EXPECT_FALSE(store.GetString("f"));
        EXPECT_FALSE(store.GetInt("s"));
        EXPECT_FALSE(store.GetFloat("s"));
        EXPECT_TRUE(store.HasKey("n") && store.HasKey("f") && store.HasKey("s"));
        EXPECT_FALSE(store.HasKey("missing"));
        EXPECT_FALSE(store.GetInt("missing"));
        ASSERT_TRUE(store.Save());
        // Open runs before the assignment replaces the old store, so for a moment two stores have
        // the same file open. The assignment also drops whatever the old store had not saved,
        // which other tests here rely on.
        store = Open();
    }
    // Setting another type replaces the value and its type.
    store.SetString("n", "three");
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.GetInt("n"));
    EXPECT_EQ(store.GetString("n"), "three");
}

TEST_F(PreferenceStoreTest, OnlySavedChangesSurviveAClose) {
    {
        PreferenceStore store = Open();
        store.SetInt("kept", 1);
        store.SetInt("changed", 1);
        store.SetInt("deleted", 1);
        ASSERT_TRUE(store.Save());
        // The three kinds of unsaved change follow: an overwrite, a new key and a deletion. Reads
        // must show them at once, yet after the close "changed" is 1 again, "deleted" is back and
        // "unsaved" is gone.
        store.SetInt("changed", 2);
        store.SetInt("unsaved", 2);
        store.DeleteKey("deleted");
        EXPECT_EQ(store.GetInt("changed"), 2);
        EXPECT_FALSE(store.HasKey("deleted"));
        EXPECT_TRUE(store.HasUnsavedChanges());
    }
    PreferenceStore store = Open();
    EXPECT_EQ(store.GetInt("kept"), 1);
    EXPECT_EQ(store.GetInt("changed"), 1);
    EXPECT_EQ(store.GetInt("deleted"), 1);
    EXPECT_FALSE(store.HasKey("unsaved"));

    // The same deletion again, this time saved, so it has to hold after a reopen and leave "kept"
    // alone.
    store.DeleteKey("deleted");
    ASSERT_TRUE(store.Save());
    store = Open();
    EXPECT_FALSE(store.HasKey("deleted"));
    EXPECT_EQ(store.GetInt("kept"), 1);
}

TEST_F(PreferenceStoreTest, DeleteAllHidesStoredValuesAtOnceAndRemovesThemOnSave) {
    PreferenceStore store = Open();
    store.SetInt("old", 1);
    ASSERT_TRUE(store.Save());
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("old"));
    store.SetInt("new", 2);
    // Replacing the store without a save throws away both the pending DeleteAll and the pending
    // "new".
    store = Open();
    EXPECT_EQ(store.GetInt("old"), 1) << "DeleteAll without a save must not reach the disk";

    // Order matters within one save: the clearing has to take effect before the later set, or
    // "new" would be wiped along with "old".
    store.DeleteAll();
    store.SetInt("new", 2);
    ASSERT_TRUE(store.Save());
    store = Open();
    EXPECT_FALSE(store.HasKey("old"));
    EXPECT_EQ(store.GetInt("new"), 2);
}

TEST_F(PreferenceStoreTest, TheFileUsesWriteAheadLogging) {
    PreferenceStore store = Open();
    store.SetInt("k", 1);
    ASSERT_TRUE(store.Save());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(StoreFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // SQLite owns the returned text and frees it with the statement, so the comparison comes
    // before the finalize; the statement in turn must be finalized before sqlite3_close can
    // succeed.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// Each text serves once as a key and once as a value, since key i holds text i + 1 and the last of
// the seven wraps round to text 0. The "guard" key would be lost if one of them ran as SQL and
// dropped or emptied the table.
TEST_F(PreferenceStoreTest, HostileKeysAndValuesAreStoredAsData) {
    const std::vector<std::string> texts = {
        "'); DROP TABLE preferences;--",
        "\"; DELETE FROM preferences; --",
        "' OR '1'='1",
        "Robert'); DROP TABLE x;--",
        "?1 ?2 :key @value $v",
        "%s%n%x",
        "\\'\\\"\\\\",
    };
    {
        PreferenceStore store = Open();
        store.SetInt("guard", 7);
        for (std::size_t i = 0; i < texts.size(); ++i)
            store.SetString(texts[i], texts[(i + 1) % texts.size()]);
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store = Open();
    ASSERT_EQ(store.State(), PreferenceStoreState::Opened);
    EXPECT_EQ(store.GetInt("guard"), 7);
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(store.GetString(texts[i]), texts[(i + 1) % texts.size()]) << texts[i];
    // Deleting binds a key too, so it gets the same check: one row goes and "guard" stays.
    store.DeleteKey(texts[0]);
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.HasKey(texts[0]));
    EXPECT_EQ(store.GetInt("guard"), 7);
}

TEST_F(PreferenceStoreTest, ASaveThatCannotWriteKeepsTheChangesAndALaterSaveRetries) {
    PreferenceStore store = Open();
    store.SetInt("k", 1);
    ASSERT_TRUE(store.Save());

    // Another connection holding the write lock makes our save fail the way a busy or full disk would.
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &blocker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("k", 2);
    // Saving twice under the lock shows that a failed attempt neither uses up the pending change
    // nor blocks the next attempt.
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetInt("k"), 2);
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_TRUE(logLines.empty()) << "another game's lock is no failure worth a line: the next save retries";
    EXPECT_EQ(store.SaveStatus(), PreferenceSaveStatus::Saving);
    // The blocker wrote nothing, so the rollback merely frees the lock and the stored value is
    // still 1 until the next save.
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);

    EXPECT_TRUE(store.Save());
    store = Open();
    EXPECT_EQ(store.GetInt("k"), 2);
}

TEST_F(PreferenceStoreTest, AnUnusableLocationFallsBackToMemoryWithOneLogLine) {
    // A regular file where the folder should be stops even a privileged user, unlike permissions.
    WriteBytes(Folder() / "not-a-folder", "x");
    // The fixture's Open always uses StoreFile(), so this test opens its own path while recording
    // lines in the same log.
    PreferenceStore store =
        PreferenceStore::Open(Folder() / "not-a-folder" / "preferences.db",
                              [this](std::string_view line) { logLines.emplace_back(line); });
    EXPECT_EQ(store.State(), PreferenceStoreState::InMemory);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("(not a directory)"), std::string::npos)
        << "the system's reason: " << logLines[0];
    store.SetString("S2.Level.1.Blueprint", "{}");
    EXPECT_EQ(store.GetString("S2.Level.1.Blueprint"), "{}");
    EXPECT_FALSE(store.Save()) << "nothing reached the disk";
    EXPECT_EQ(store.GetString("S2.Level.1.Blueprint"), "{}");
    // The file in the way must keep its content: falling back to memory may not replace it with a
    // folder or a store.
    EXPECT_EQ(ReadBytes(Folder() / "not-a-folder"), "x");
}

// Nothing here touches the disk, so the test does without the scratch folder fixture. Save returns
// false even though the value stays readable, so callers can't mistake memory for storage.
TEST(PreferenceStoreInMemory, KeepsValuesButNeverClaimsToHaveSaved) {
    PreferenceStore store = PreferenceStore::OpenInMemory();
    EXPECT_EQ(store.State(), PreferenceStoreState::InMemory);
    store.SetFloat("S2.Level.1.BestTime", 17.5f);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetFloat("S2.Level.1.BestTime"), 17.5f);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("S2.Level.1.BestTime"));
}

// A folder that could not be made at start (something stood in its way) is made by a later save.
TEST_F(PreferenceStoreTest, AFolderThatCouldNotBeMadeIsMadeByALaterSave) {
    const std::filesystem::path blocker = Folder() / "data";
    WriteBytes(blocker, "not a folder");
    // Two folder levels are missing below Folder(), and the first has a regular file in its place,
    // so neither can be made until that file is removed.
    const std::filesystem::path file = blocker / "vantorel" / "preferences.db";
    PreferenceStore store = PreferenceStore::Open(file, [](std::string_view) {});
    EXPECT_EQ(store.State(), PreferenceStoreState::InMemory);
    EXPECT_EQ(store.SaveStatus(), PreferenceSaveStatus::WaitingForFile);
    store.SetInt("S2.EngineeringPoints", 30);
    EXPECT_FALSE(store.Save());
    std::filesystem::remove(blocker);
    // The store opened in memory has to create both folders and the file, then write the 30 set
    // earlier. The status moving from WaitingForFile to Saving shows that it has switched to the
    // file.
    EXPECT_TRUE(store.SaveWithin(std::chrono::seconds(5)));
    EXPECT_EQ(store.SaveStatus(), PreferenceSaveStatus::Saving);
    // The first store is still open here, so the second one proves that the value reached the file
    // and not just the first store's memory.
    EXPECT_EQ(PreferenceStore::Open(file, [](std::string_view) {}).GetInt("S2.EngineeringPoints"), 30);
}

} // namespace
} // namespace host
