// The design session on its own, without a scene: which design a level opens with, what each edit leaves
// on the message line (and whether it counts as refused), and when the design is written to the progress.
#include "fixtures/blueprint_fixtures.hpp"
#include "game/build/blueprint_operations.hpp"
#include "game/build/editor/design_session.hpp"
#include "game/domain/blueprint_metrics_calculator.hpp"
#include "game/flow/s2_level_catalog.hpp"
#include "host/prefs/preference_store.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

// A design session is run against an in-memory store, and each test compares what the session
// holds with what can be read back from that store. The fixture configures the session before
// opening a level and hands it a callback that counts changes and stores the design, so an
// accepted edit runs from the history through the callback into the progress. Cases that need
// other stored contents open their own session on their own store. The stroke defined here is the
// standard edit, a single straight line.
const std::vector<Vec2> Stroke{{-1.0f, 1.0f}, {1.0f, 1.0f}};

class DesignSessionTest : public ::testing::Test {
protected:
    DesignSession& Open(std::int32_t levelId) {
        // The rules are set before the level is opened; tests that need other limits change them
        // later through the session.
        session.Configure(S0PrototypeConfig{}, BuildRules{});
        // As the controller does: every replacement of the design is stored at once.
        session.Open(S2LevelCatalog::Get(levelId), Progress(), [this] {
            ++changes;
            session.StoreAfterChange();
        });
        return session;
    }
    // Made anew on each call around the same store, so reading through it shows what the session
    // wrote through its own.
    S2Progress Progress() { return S2Progress(&store); }
    // Returns whether the edit was accepted. The two texts differ, so the message line alone tells
    // which way it went.
    bool AddStroke() {
        return session.Execute(
            [](EditableBlueprint& d) { return BlueprintOperations::AddPolyline(d, Stroke, BuildRules{}); },
            "车架已添加", "refused");
    }

    // Declared before the session, and so destroyed after it: the session's progress points into
    // this store.
    host::PreferenceStore store = host::PreferenceStore::OpenInMemory();
    DesignSession session;
    int changes = 0;
};

TEST_F(DesignSessionTest, OpensTheStoredDesignElseTheCarriedOneElseANewOne) {
    struct Case {
        const char* what;
        bool storeOwn;
        bool storePrevious;
        bool expectCarried;
        std::string expectedId;
    };
    const EditableBlueprint standard = fixtures::StandardDesign();
    // The first case stores the previous level's design too, to show that the level's own one
    // wins. Both carry the same id, so only the flag for the inheritance choice tells the first
    // two cases apart.
    const Case cases[] = {{"its own", true, true, false, standard.id},
                          {"the previous level's", false, true, true, standard.id},
                          {"a new one", false, false, false, "level-3-player"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::PreferenceStore own = host::PreferenceStore::OpenInMemory();
        if (c.storeOwn)
            S2Progress(&own).SaveBlueprint(3, standard);
        if (c.storePrevious)
            S2Progress(&own).SaveBlueprint(2, standard);
        DesignSession opened;
        opened.Open(S2LevelCatalog::Get(3), S2Progress(&own), {});
        EXPECT_EQ(opened.Current().id, c.expectedId);
        EXPECT_EQ(opened.AwaitingInheritanceChoice(), c.expectCarried);
        EXPECT_EQ(opened.History().UndoDepth(), 0u);
        EXPECT_EQ(opened.Message(), DesignSession::InitialMessage);
    }
}

TEST_F(DesignSessionTest, EditsLeaveTheirMessageAndAreStoredAtOnce) {
    Open(1);
    ASSERT_TRUE(AddStroke());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(session.Message(), "车架已添加");
    EXPECT_EQ(session.History().UndoDepth(), 1u);
    EXPECT_EQ(Progress().LoadBlueprint(1), session.Current());

    // A mutation that returns false counts as refused: the second text is shown, and the change
    // callback does not run, so the count stays at 1.
    EXPECT_FALSE(session.Execute([](EditableBlueprint&) { return false; }, "kept", "refused"));
    EXPECT_EQ(session.Message(), "refused");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(session.RefusalCount(), 1u) << "the refusal sound hears only refused edits";

    // Over the budget by more than the tolerance: kept, with the warning instead of the success text.
    const float cost = BlueprintMetricsCalculator::Calculate(session.Current().ToRuntime(), {}).Cost();
    // Only the session's budget is lowered. The stroke operation gets default rules, so the edit
    // itself succeeds and the warning comes from the session's own check of the cost.
    session.Rules().budget = cost - 0.5f;
    // The stroke is taken off before it is added again, so the design costs the same as when it
    // was measured and the excess is exactly 0.5.
    session.History().Undo();
    ASSERT_TRUE(AddStroke());
    EXPECT_EQ(session.Message(), "材料超出：超过预算 0.5 C，请减少材料后发车");
    session.Rules().budget = cost - 0.0005f;
    session.History().Undo();
    ASSERT_TRUE(AddStroke());
    EXPECT_EQ(session.Message(), "车架已添加") << "within the tolerance";
    // Still the one refusal from before: an edit over the budget is kept with a warning and does
    // not count as refused.
    EXPECT_EQ(session.RefusalCount(), 1u);
}

TEST_F(DesignSessionTest, AnUnreadableStoredTextStaysUntilTheFirstAcceptedEdit) {
    store.SetString("S2.Level.1.Blueprint", "{\"nodes\": [broken");
    Open(1);
    EXPECT_TRUE(session.Current().beams.empty());
    // Both ways of storing are called without an edit, and neither may replace the text that could
    // not be read with the empty design opened in its place.
    session.StoreAfterChange();
    session.StoreOnLeaving();
    EXPECT_EQ(store.GetString("S2.Level.1.Blueprint"), "{\"nodes\": [broken");
    ASSERT_TRUE(AddStroke());
    session.StoreAfterChange();
    EXPECT_EQ(Progress().LoadBlueprint(1), session.Current());
}

TEST_F(DesignSessionTest, TheCarriedDesignIsStoredOnlyOnceTheCardIsClosedOrOnLeaving) {
    Progress().SaveBlueprint(1, fixtures::StandardDesign());
    Open(2);
    ASSERT_TRUE(session.AwaitingInheritanceChoice());
    // While the choice is open, a store after a change writes nothing and level 2 stays without a
    // design. Leaving, just below, writes it although the choice was never closed.
    session.StoreAfterChange();
    EXPECT_FALSE(Progress().HasStoredBlueprint(2));
    session.StoreOnLeaving();
    EXPECT_EQ(Progress().LoadBlueprint(2), session.Current()) << "leaving keeps the carried design";

    DesignSession kept;
    // A second store, because level 2 has just been written in the first one and would satisfy the
    // last check by itself.
    host::PreferenceStore other = host::PreferenceStore::OpenInMemory();
    S2Progress(&other).SaveBlueprint(1, fixtures::StandardDesign());
    kept.Open(S2LevelCatalog::Get(2), S2Progress(&other), {});
    kept.CloseInheritanceChoice();
    kept.StoreAfterChange();
    EXPECT_EQ(S2Progress(&other).LoadBlueprint(2), kept.Current());
}

} // namespace
} // namespace game
