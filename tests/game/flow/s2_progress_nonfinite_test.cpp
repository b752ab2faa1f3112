// A run time that is not a finite number never reaches the store: the best time stays what it was, in
// the store itself and not only in what BestTime reads back.
#include "game/flow/s2_level_catalog.hpp"
#include "game/flow/s2_progress.hpp"
#include "host/prefs/prefs_test_folder.hpp"

#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <utility>

namespace game {
namespace {

class S2ProgressNonFiniteTest : public host::PrefsTestFolder {
protected:
    void SetUp() override {
        PrefsTestFolder::SetUp();
        store.emplace(Open());
        S2Progress::Bind(&*store);
    }
    void TearDown() override {
        S2Progress::Bind(nullptr);
        store.reset();
        PrefsTestFolder::TearDown();
    }
    // What the store itself holds, not what the progress reads make of it.
    std::optional<float> StoredBestTime() const {
        return std::as_const(*store).GetFloat("S2.Level.1.BestTime");
    }

    std::optional<host::PreferenceStore> store;
};

TEST_F(S2ProgressNonFiniteTest, NaNAndInfinitiesNeverBecomeTheBestTime) {
    const S2LevelDefinition& level = S2LevelCatalog::Get(1);
    const auto finish = [&](float elapsed) {
        S2Progress::CompleteLevel(1, elapsed, level.threeStarCost, level.budget, level.targetTime,
                                  level.threeStarCost);
    };
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};

    // Before any good time: nothing is written.
    for (float elapsed : bad)
        finish(elapsed);
    EXPECT_EQ(StoredBestTime(), std::nullopt);
    EXPECT_EQ(S2Progress::BestTime(1), 0.0f);

    // After a good time: it stays, though -inf is "faster" and NaN compares false both ways.
    finish(21.5f);
    for (float elapsed : bad)
        finish(elapsed);
    EXPECT_EQ(StoredBestTime(), 21.5f);
    EXPECT_EQ(S2Progress::BestTime(1), 21.5f);
}

} // namespace
} // namespace game
