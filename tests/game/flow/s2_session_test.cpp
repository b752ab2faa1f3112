// The level choice carried from the front end into the editor: level 1 in a fresh process, any id kept,
// an id outside the table read as level 1. Every test leaves the choice as it found it, so the order the
// tests run in does not matter.
#include "game/flow/s2_level_catalog.hpp"
#include "game/flow/s2_session.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

// Read while the program starts, before any test can have chosen a level.
const std::int32_t LevelAtStart = S2Session::SelectedLevelId();

class S2SessionTest : public ::testing::Test {
protected:
    void SetUp() override { _before = S2Session::SelectedLevelId(); }
    void TearDown() override { S2Session::SetSelectedLevelId(_before); }

private:
    std::int32_t _before = 0;
};

TEST_F(S2SessionTest, AFreshProcessStartsOnLevelOne) {
    EXPECT_EQ(LevelAtStart, 1);
}

TEST_F(S2SessionTest, KeepsAnyIdAndReadsOnesOutsideTheTableAsLevelOne) {
    for (std::int32_t id : {0, 42, -1, S2LevelCatalog::Count() + 1}) {
        S2Session::SetSelectedLevelId(id);
        EXPECT_EQ(S2Session::SelectedLevelId(), id);
        EXPECT_EQ(&S2Session::CurrentLevel(), &S2LevelCatalog::Get(1)) << id;
    }
    S2Session::SetSelectedLevelId(4);
    EXPECT_EQ(S2Session::CurrentLevel().id, 4);
    EXPECT_EQ(S2Session::CurrentLevel().title, "高台接力");
}

} // namespace
} // namespace game
