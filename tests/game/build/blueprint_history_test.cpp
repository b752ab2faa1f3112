// Undo and redo over whole-design snapshots, and the Changed notification.
#include "fixtures/blueprint_fixtures.hpp"
#include "game/build/blueprint_history.hpp"
#include "game/build/blueprint_operations.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace game {
namespace {

// Runs edits through BlueprintHistory and checks the design, the undo and redo depths and the
// notifications after each step. Execute hands a design to an edit function, whose bool result
// decides whether the change becomes a step. Undo and Redo then move between stored designs, id
// counter included. The fixture starts each test from an empty design and counts Changed calls.
const BuildRules Rules;

// On an empty stretch this takes three ids, two nodes and then a beam. Tests vary y so that
// strokes do not meet.
bool Stroke(EditableBlueprint& design, float y) {
    return BlueprintOperations::AddPolyline(design, std::vector<Vec2>{{-1.0f, y}, {1.0f, y}}, Rules);
}

class BlueprintHistoryTest : public ::testing::Test {
protected:
    BlueprintHistory history{EditableBlueprint{}};
    int changes = 0;
    void SetUp() override {
        history.Changed().Add([this] { ++changes; });
    }
};

TEST_F(BlueprintHistoryTest, UndoAndRedoOnANewHistoryDoNothing) {
    history.Undo();
    history.Redo();
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.Current(), EditableBlueprint{});
}

TEST_F(BlueprintHistoryTest, UndoAndRedoStepThroughSnapshots) {
    ASSERT_TRUE(history.Execute([](EditableBlueprint& d) { return Stroke(d, 1.0f); }));
    // A copy, since Current moves on with the later steps.
    const EditableBlueprint afterFirst = history.Current();
    ASSERT_TRUE(history.Execute([](EditableBlueprint& d) { return Stroke(d, 2.0f); }));
    history.Undo();
    history.Undo();
    EXPECT_EQ(history.Current(), EditableBlueprint{});
    history.Redo();
    EXPECT_EQ(history.Current(), afterFirst);
    EXPECT_EQ(history.UndoDepth(), 1u);
    EXPECT_EQ(history.RedoDepth(), 1u);
    // Two edits, two undos and one redo each notify once.
    EXPECT_EQ(changes, 5);
}

TEST_F(BlueprintHistoryTest, UndoGivesBackTheIdsAnEditUsed) {
    ASSERT_TRUE(history.Execute([](EditableBlueprint& d) { return Stroke(d, 1.0f); }));
    ASSERT_TRUE(history.Execute([](EditableBlueprint& d) { return Stroke(d, 2.0f); }));
    // Ids start at 1 and each stroke uses three: 1 to 4, then 4 to 7. After the undo the next
    // stroke takes 4 and 5 for its nodes and 6 for its beam.
    EXPECT_EQ(history.Current().nextId, 7);
    history.Undo();
    EXPECT_EQ(history.Current().nextId, 4);
    ASSERT_TRUE(history.Execute([](EditableBlueprint& d) { return Stroke(d, 3.0f); }));
    EXPECT_EQ(history.Current().beams.back().id, 6);
}

TEST_F(BlueprintHistoryTest, OnlyASuccessfulEditEmptiesRedo) {
    ASSERT_TRUE(history.Execute([](EditableBlueprint& d) { return Stroke(d, 1.0f); }));
    history.Undo();
    ASSERT_EQ(history.RedoDepth(), 1u);
    const int before = changes;
    EXPECT_FALSE(history.Execute([](EditableBlueprint& d) {
        // Alters the design before refusing, so the checks below prove that a refused edit's
        // changes are dropped and not merely left unrecorded.
        d.id = "changed but refused";
        return false;
    }));
    EXPECT_EQ(history.RedoDepth(), 1u);
    EXPECT_EQ(history.UndoDepth(), 0u);
    EXPECT_EQ(history.Current(), EditableBlueprint{});
    EXPECT_EQ(changes, before);

    ASSERT_TRUE(history.Execute([](EditableBlueprint& d) { return Stroke(d, 2.0f); }));
    EXPECT_EQ(history.RedoDepth(), 0u);
    EXPECT_EQ(history.UndoDepth(), 1u);
}

TEST_F(BlueprintHistoryTest, AnAcceptedEditThatChangedNothingIsStillAStep) {
    BlueprintHistory full(fixtures::StandardDesign());
    // The standard design already has a beam along this line, so the stroke is accepted without
    // adding anything.
    ASSERT_TRUE(full.Execute([](EditableBlueprint& d) { return Stroke(d, 1.0f); }));
    EXPECT_EQ(full.Current(), fixtures::StandardDesign());
    EXPECT_TRUE(full.CanUndo());
}

TEST_F(BlueprintHistoryTest, HandlersRunInOrderAndCanBeRemoved) {
    std::string calls;
    const auto a = history.Changed().Add([&] { calls += 'a'; });
    history.Changed().Add([&] { calls += 'b'; });
    ASSERT_TRUE(history.Execute([](EditableBlueprint& d) { return Stroke(d, 1.0f); }));
    history.Changed().Remove(a);
    history.Undo();
    // The edit calls both handlers, giving "ab"; with the first one removed, the undo adds just
    // "b".
    EXPECT_EQ(calls, "abb");
    // Handlers see the new design already in place.
    EditableBlueprint seen;
    history.Changed().Add([&] { seen = history.Current(); });
    history.Redo();
    EXPECT_EQ(seen, history.Current());
    // One beam shows the handler saw the redone design, not the empty one before it.
    EXPECT_EQ(seen.beams.size(), 1u);
}

} // namespace
} // namespace game
