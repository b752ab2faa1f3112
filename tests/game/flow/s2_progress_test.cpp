// Progress in a real store file: grading, unlocking, points, milestones and stored designs, each checked
// again after the store is closed and reopened, as after a restart of the game.
#include "game/domain/blueprint_json.hpp"
#include "game/flow/s2_level_catalog.hpp"
#include "game/flow/s2_progress.hpp"
#include "host/prefs/prefs_test_folder.hpp"
#include "host/prefs/wal_commits.hpp"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <utility>

namespace game {
namespace {

class S2ProgressTest : public host::PrefsTestFolder {
protected:
    void SetUp() override {
        PrefsTestFolder::SetUp();
        store.emplace(Open());
    }
    void TearDown() override {
        store.reset();
        PrefsTestFolder::TearDown();
    }
    S2Progress Progress() { return S2Progress(&*store); }
    /// Closing drops whatever was not saved, exactly like the process stopping there.
    void Reopen() {
        store.reset();
        store.emplace(Open());
    }

    // What the store itself holds, not what the progress reads make of it.
    std::optional<float> StoredBestTime() const {
        return std::as_const(*store).GetFloat("S2.Level.1.BestTime");
    }

    std::optional<host::PreferenceStore> store;
};

EditableBlueprint SmallCar() {
    EditableBlueprint design;
    design.id = "level-2-player";
    const std::int32_t a = design.AllocateId();
    const std::int32_t b = design.AllocateId();
    design.nodes = {{a, {-1.25f, 0.5f}}, {b, {1.1f, 0.55f}}};
    design.beams = {{design.AllocateId(), a, b}};
    design.wheels = {{design.AllocateId(), {-1.25f, 0.5f}, WheelSize::Small},
                     {design.AllocateId(), {1.1f, 0.55f}, WheelSize::Large}};
    design.engines = {{design.AllocateId(), {0.1f, 0.52f}}};
    return design;
}

TEST_F(S2ProgressTest, FreshInstallReadsAsNothingDone) {
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "fresh store" : "no store bound");
        EXPECT_EQ(Progress().HighestUnlocked(), 1);
        EXPECT_TRUE(Progress().IsUnlocked(1));
        EXPECT_FALSE(Progress().IsUnlocked(2));
        EXPECT_TRUE(Progress().SoundEnabled());
        EXPECT_EQ(Progress().EngineeringPoints(), 0);
        for (int id = 1; id <= S2LevelCatalog::Count(); ++id) {
            EXPECT_EQ(Progress().Stars(id), 0);
            EXPECT_EQ(Progress().BestTime(id), 0.0f);
            EXPECT_FALSE(Progress().LoadBlueprint(id).has_value());
        }
    }
    // Without a store, writes are dropped without harm and grading still answers.
    EXPECT_EQ(S2Progress().CompleteLevel(1, 10.0f, 10.0f, 90.0f, 18.0f, 70.0f), 3);
    EXPECT_EQ(S2Progress().AddEngineeringPoints(50), 0);
    EXPECT_EQ(S2Progress().AwardMilestone(1, "frame", 20), 0);
    EXPECT_FALSE(S2Progress().SaveBlueprint(1, SmallCar()));
    S2Progress().SetSoundEnabled(false);
    EXPECT_TRUE(S2Progress().SoundEnabled());
    EXPECT_EQ(S2Progress().HighestUnlocked(), 1);
}

TEST_F(S2ProgressTest, DamagedStoredValuesReadSafely) {
    store->SetInt(S2Progress::UnlockKey, 0);
    EXPECT_EQ(Progress().HighestUnlocked(), 1);
    store->SetInt(S2Progress::UnlockKey, -7);
    EXPECT_EQ(Progress().HighestUnlocked(), 1);
    store->SetInt(S2Progress::SoundKey, 2); // anything but 1 is off
    EXPECT_FALSE(Progress().SoundEnabled());
    store->SetInt("S2.Level.1.Stars", 99);
    EXPECT_EQ(Progress().Stars(1), 3);
    store->SetInt("S2.Level.1.Stars", -1);
    EXPECT_EQ(Progress().Stars(1), 0);
    store->SetString("S2.Level.1.Stars", "three"); // wrong type reads as absent
    EXPECT_EQ(Progress().Stars(1), 0);
    store->SetFloat("S2.Level.1.BestTime", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Progress().BestTime(1), 0.0f);
    Progress().CompleteLevel(1, 20.0f, 80.0f, 90.0f, 18.0f, 70.0f);
    EXPECT_EQ(Progress().BestTime(1), 20.0f);             // a damaged record is beaten by the next finish
    store->SetInt(S2Progress::EngineeringPointsKey, -50); // never earned: points count from zero
    EXPECT_EQ(Progress().EngineeringPoints(), 0);
    EXPECT_EQ(Progress().AddEngineeringPoints(10), 10);
}

TEST_F(S2ProgressTest, GradingKeepsTheBestStarsAndTime) {
    const S2LevelDefinition& level = S2LevelCatalog::Get(1);
    const auto finish = [&](float elapsed, float cost) {
        return Progress().CompleteLevel(1, elapsed, cost, level.budget, level.targetTime,
                                        level.threeStarCost);
    };
    EXPECT_EQ(finish(17.5f, 69.5f), 3);
    EXPECT_EQ(finish(25.0f, 80.0f), 1); // this run's count, not the stored best
    EXPECT_EQ(finish(17.5f, 80.0f), 2);
    EXPECT_EQ(finish(30.0f, 70.0f), 2); // the targets themselves still earn their stars
    EXPECT_EQ(finish(18.0f, 71.0f), 2);
    Reopen();
    EXPECT_EQ(Progress().Stars(1), 3);
    EXPECT_EQ(Progress().BestTime(1), 17.5f);
    EXPECT_EQ(Progress().HighestUnlocked(), 2);

    EXPECT_EQ(finish(17.25f, 90.0f), 2);
    Reopen();
    EXPECT_EQ(Progress().BestTime(1), 17.25f);
    EXPECT_EQ(Progress().Stars(1), 3);
}

TEST_F(S2ProgressTest, FiveArgumentGradePutsTheCostStarAt78PercentOfTheBudget) {
    // 72 × 0.78 in single precision is 56.159996, so a cost of exactly 56.16 misses the star.
    EXPECT_EQ(Progress().CompleteLevel(5, 10.0f, 56.159996f, 72.0f, 16.0f), 3);
    EXPECT_EQ(Progress().CompleteLevel(5, 10.0f, 56.16f, 72.0f, 16.0f), 2);
}

TEST_F(S2ProgressTest, FinishingUnlocksTheNextLevelOnly) {
    struct Case {
        std::int32_t unlockedBefore;
        std::int32_t finished;
        std::int32_t unlockedAfter;
    };
    const Case cases[] = {{1, 1, 2}, {5, 3, 5}, {9, 9, 10}, {1, 10, 10}, {10, 10, 10}, {3, 0, 3}, {3, -5, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("unlocked " + std::to_string(c.unlockedBefore) + ", finished " +
                     std::to_string(c.finished));
        store->SetInt(S2Progress::UnlockKey, c.unlockedBefore);
        Progress().CompleteLevel(c.finished, 20.0f, 50.0f, 90.0f, 18.0f, 70.0f);
        Reopen();
        EXPECT_EQ(Progress().HighestUnlocked(), c.unlockedAfter);
        EXPECT_EQ(store->GetInt(S2Progress::UnlockKey), c.unlockedAfter);
    }
}

TEST_F(S2ProgressTest, MilestonesPayOncePerLevel) {
    EXPECT_EQ(Progress().AwardMilestone(2, "first-frame", 20), 20);
    EXPECT_EQ(Progress().EngineeringPoints(), 20);
    EXPECT_EQ(Progress().AwardMilestone(2, "first-frame", 20), 0);
    EXPECT_EQ(Progress().EngineeringPoints(), 20);
    EXPECT_EQ(Progress().AwardMilestone(3, "first-frame", 20), 20);
    EXPECT_EQ(Progress().EngineeringPoints(), 40);
    Reopen();
    EXPECT_EQ(Progress().AwardMilestone(2, "first-frame", 20), 0); // paid out for good
    EXPECT_EQ(Progress().AwardMilestone(3, "first-frame", 20), 0);
    EXPECT_EQ(Progress().EngineeringPoints(), 40);
    EXPECT_EQ(store->GetInt("S2.Level.2.Milestone.first-frame"), 1);

    EXPECT_EQ(Progress().AwardMilestone(4, "penalty", -5), 0);
    EXPECT_EQ(Progress().EngineeringPoints(), 40);
    EXPECT_EQ(Progress().AwardMilestone(4, "penalty", 30), 0); // the flag was set even though nothing paid
}

TEST_F(S2ProgressTest, PointsIgnoreNonPositiveAwardsAndNeverWrap) {
    EXPECT_EQ(Progress().AddEngineeringPoints(0), 0);
    EXPECT_EQ(Progress().AddEngineeringPoints(-10), 0);
    EXPECT_FALSE(store->HasKey(S2Progress::EngineeringPointsKey));
    EXPECT_EQ(Progress().AddEngineeringPoints(30), 30);
    EXPECT_EQ(Progress().AddEngineeringPoints(10), 40);
    Reopen();
    EXPECT_EQ(Progress().EngineeringPoints(), 40);

    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    store->SetInt(S2Progress::EngineeringPointsKey, Max - 5);
    EXPECT_EQ(Progress().AddEngineeringPoints(10), Max);
    EXPECT_EQ(Progress().AddEngineeringPoints(Max), Max);
}

TEST_F(S2ProgressTest, SoundSwitchIsStored) {
    Progress().SetSoundEnabled(false);
    Reopen();
    EXPECT_FALSE(Progress().SoundEnabled());
    EXPECT_EQ(store->GetInt(S2Progress::SoundKey), 0);
    Progress().SetSoundEnabled(true);
    Reopen();
    EXPECT_TRUE(Progress().SoundEnabled());
}

TEST_F(S2ProgressTest, DesignsRoundTripPerLevel) {
    const EditableBlueprint design = SmallCar();
    ASSERT_TRUE(Progress().SaveBlueprint(2, design));
    Reopen();
    const std::optional<EditableBlueprint> loaded = Progress().LoadBlueprint(2);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, design);
    EXPECT_FALSE(Progress().LoadBlueprint(3).has_value());
    const std::string text = store->GetString("S2.Level.2.Blueprint").value_or("");
    EXPECT_EQ(text.find_first_of(" \n\t"), std::string::npos) << "compact text: " << text;
}

TEST_F(S2ProgressTest, ADamagedDesignReadsAsNoneAndStaysStored) {
    const char* damaged[] = {"{\"id\":\"x\",\"nodes\":[", "not json", "[]", "{\"nextId\":\"seven\"}",
                             // a beam naming a node that is not there
                             "{\"id\":\"x\",\"schemaVersion\":1,\"nextId\":3,\"nodes\":[],"
                             "\"beams\":[{\"id\":1,\"nodeA\":1,\"nodeB\":2}],\"wheels\":[],\"engines\":[]}"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        store->SetString("S2.Level.1.Blueprint", text);
        EXPECT_FALSE(Progress().LoadBlueprint(1).has_value());
        EXPECT_EQ(store->GetString("S2.Level.1.Blueprint"), text);
    }
    store->SetInt("S2.Level.1.Blueprint", 5); // not even a string
    EXPECT_FALSE(Progress().LoadBlueprint(1).has_value());
}

TEST_F(S2ProgressTest, ADesignItsTextCannotCarryKeepsTheLastGoodOne) {
    ASSERT_TRUE(Progress().SaveBlueprint(1, SmallCar()));
    EditableBlueprint broken = SmallCar();
    broken.nodes[0].position.x = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(Progress().SaveBlueprint(1, broken));
    broken = SmallCar();
    broken.id = "car\xFF\xFE"; // a name its text could not bring back
    EXPECT_FALSE(Progress().SaveBlueprint(1, broken));
    const std::optional<EditableBlueprint> loaded = Progress().LoadBlueprint(1);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, SmallCar());
}

// A run time that is not a finite number never reaches the store: the best time stays what it was, in
// the store itself and not only in what BestTime reads back.
TEST_F(S2ProgressTest, NaNAndInfinitiesNeverBecomeTheBestTime) {
    const S2LevelDefinition& level = S2LevelCatalog::Get(1);
    const auto finish = [&](float elapsed) {
        Progress().CompleteLevel(1, elapsed, level.threeStarCost, level.budget, level.targetTime,
                                 level.threeStarCost);
    };
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};

    // Before any good time: nothing is written.
    for (float elapsed : bad)
        finish(elapsed);
    EXPECT_EQ(StoredBestTime(), std::nullopt);
    EXPECT_EQ(Progress().BestTime(1), 0.0f);

    // After a good time: it stays, though -inf is "faster" and NaN compares false both ways.
    finish(21.5f);
    for (float elapsed : bad)
        finish(elapsed);
    EXPECT_EQ(StoredBestTime(), 21.5f);
    EXPECT_EQ(Progress().BestTime(1), 21.5f);
}

// A store another program holds exclusively at start cannot even be read: the game plays on in memory,
// and once the store is free its win is merged by each value's own rule, never replacing the truth.
TEST_F(S2ProgressTest, AStoreHeldAtStartIsMergedWithWhatThePlayerDidMeanwhile) {
    Progress().CompleteLevel(1, 15.0f, 60.0f, 100.0f, 18.0f, 70.0f);
    Progress().CompleteLevel(3, 40.0f, 60.0f, 100.0f, 30.0f, 70.0f);
    Progress().AddEngineeringPoints(100);
    store.reset();

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode = EXCLUSIVE; BEGIN IMMEDIATE; "
                           "INSERT OR REPLACE INTO preferences VALUES('held', 0, 1); COMMIT",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    store.emplace(Open());
    EXPECT_EQ(store->SaveStatus(), host::PreferenceSaveStatus::WaitingForFile);
    EXPECT_EQ(Progress().CompleteLevel(1, 20.0f, 90.0f, 100.0f, 18.0f, 70.0f), 1);
    Progress().AddEngineeringPoints(10);
    EXPECT_FALSE(store->Save());
    sqlite3_close(holder);

    // Readable again but not yet writable (another game is saving): what shows is already the merge.
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store->SaveWithin(std::chrono::milliseconds(300)));
    EXPECT_EQ(Progress().Stars(1), 3);
    EXPECT_EQ(Progress().BestTime(1), 15.0f);
    EXPECT_EQ(Progress().EngineeringPoints(), 110);
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);

    EXPECT_TRUE(store->SaveWithin(std::chrono::seconds(5)));
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "merged" : "after a restart");
        EXPECT_EQ(Progress().Stars(1), 3);
        EXPECT_EQ(Progress().BestTime(1), 15.0f);
        EXPECT_EQ(Progress().HighestUnlocked(), 4);
        EXPECT_EQ(Progress().EngineeringPoints(), 110);
        Reopen();
    }
}

// A kill between two commits of one win would keep half of it: the stars, time, unlock and the run's
// points are one commit.
TEST_F(S2ProgressTest, AWinWithItsPointsIsOneCommit) {
    Progress().AddEngineeringPoints(5);
    const int before = WalCommits(StoreFile());
    ASSERT_GT(before, 0);
    EXPECT_EQ(Progress().CompleteLevel(1, 17.5f, 69.5f, 100.0f, 18.0f, 70.0f, 40), 3);
    EXPECT_EQ(WalCommits(StoreFile()), before + 1);
    EXPECT_EQ(Progress().AwardMilestone(1, "light", 15), 15);
    EXPECT_EQ(WalCommits(StoreFile()), before + 2) << "a milestone and its points are one commit";
    Reopen();
    EXPECT_EQ(Progress().Stars(1), 3);
    EXPECT_EQ(Progress().HighestUnlocked(), 2);
    EXPECT_EQ(Progress().EngineeringPoints(), 60);
}

TEST_F(S2ProgressTest, ASalvagedValueTheGameCannotUseIsRefused) {
    const std::string design = BlueprintJson::Write(SmallCar());
    const struct {
        const char* key;
        host::PreferenceValue value;
        bool usable;
    } cases[] = {
        {"S2.Level.1.Stars", std::int32_t{3}, true},
        {"S2.Level.1.Stars", std::int32_t{7}, false},
        {"S2.Level.1.Stars", std::int32_t{-1}, false},
        {"S2.Level.1.Stars", 2.0f, false},
        {"S2.Level.1.BestTime", 17.5f, true},
        {"S2.Level.1.BestTime", std::numeric_limits<float>::infinity(), false},
        {"S2.Level.1.BestTime", std::numeric_limits<float>::quiet_NaN(), false},
        {"S2.Level.1.BestTime", -3.0f, false},
        {"S2.EngineeringPoints", std::int32_t{120}, true},
        {"S2.EngineeringPoints", std::int32_t{-5}, false},
        {"S2.Level.2.Blueprint", design, true},
        {"S2.Level.2.Blueprint", design.substr(0, design.size() / 2), false},
        {"S2.Level.2.Milestone.light", std::int32_t{1}, true},
        {"S2.Level.2.Milestone.light", std::int32_t{9}, false},
        {"S2.HighestUnlocked", std::int32_t{4}, true},
        {"S2.HighestUnlocked", std::string("4"), false},
        {"elsewhere", std::string("anything"), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S2Progress::IsUsableStoredValue(c.key, c.value), c.usable)
            << c.key << " #" << c.value.index();
}

} // namespace
} // namespace game
