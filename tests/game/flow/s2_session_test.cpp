// The level choice carried from the front end into the editor: level 1 in a fresh run, any id kept, an id
// outside the table read as level 1, and each run's choice its own.
#include "game/flow/s2_level_catalog.hpp"
#include "game/flow/s2_session.hpp"
#include "host/runtime/session_values.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(S2Session, AFreshRunStartsOnLevelOne) {
    host::SessionValues values;
    EXPECT_EQ(S2Session(&values).SelectedLevelId(), 1);
    EXPECT_EQ(S2Session().SelectedLevelId(), 1) << "without session values";
}

TEST(S2Session, KeepsAnyIdAndReadsOnesOutsideTheTableAsLevelOne) {
    host::SessionValues values;
    const S2Session session(&values);
    for (std::int32_t id : {0, 42, -1, S2LevelCatalog::Count() + 1}) {
        session.SetSelectedLevelId(id);
        EXPECT_EQ(session.SelectedLevelId(), id);
        EXPECT_EQ(&session.CurrentLevel(), &S2LevelCatalog::Get(1)) << id;
    }
    session.SetSelectedLevelId(4);
    EXPECT_EQ(session.CurrentLevel().id, 4);
    EXPECT_EQ(session.CurrentLevel().title, "高台接力");
}

TEST(S2Session, TwoRunsChooseApart) {
    host::SessionValues first;
    host::SessionValues second;
    S2Session(&first).SetSelectedLevelId(3);
    EXPECT_EQ(S2Session(&second).SelectedLevelId(), 1);
    S2Session(&second).SetSelectedLevelId(2);
    EXPECT_EQ(S2Session(&first).SelectedLevelId(), 3);
}

} // namespace
} // namespace game
