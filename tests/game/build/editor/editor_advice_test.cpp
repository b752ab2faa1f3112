// The advice in the editor: the live line while a stuck car still runs, the diagnosis and the tested
// advice after a failure (tried without recording any progress), taking it as one undo step, the request
// after a success, and the search dropped when the player edits.
#include "editor_scene_loop.hpp"
#include "fixtures/reference_designs.hpp"
#include "game/build/blueprint_operations.hpp"
#include "game/build/editor/test_run_judge.hpp"

#include <gtest/gtest.h>
#include <tuple>

namespace game {
namespace {

void RunToEnd(test::EditorSceneLoop& loop, int limit = 60 * 60) {
    for (int i = 0; i < limit && !loop.Controller().RunStatus().finished; ++i)
        loop.RunFrame();
}

/// Frames until the advice search is over, at most `limit`.
void SearchToEnd(test::EditorSceneLoop& loop, int limit = 60 * 60) {
    for (int i = 0; i < limit && loop.Controller().Advice().Searching(); ++i)
        loop.RunFrame();
}

TEST(EditorAdvice, AFailedRunTellsWhatHappenedAndOffersATestedChangeTakenAsOneUndoStep) {
    test::EditorSceneLoop loop(4);
    S1BuildEditorController& editor = loop.Start();
    editor.LoadExampleCar();
    const EditableBlueprint before = editor.CurrentBlueprint().Clone();
    editor.Launch();
    // Stuck on the finish deck's lip from about 11 s: the live line says so long before the 44 s limit.
    bool toldLive = false;
    for (int frame = 0; frame < 60 * 20 && !toldLive; ++frame) {
        loop.RunFrame();
        toldLive = editor.Advice().LiveLine().find("底盘搁浅") != std::string::npos;
    }
    EXPECT_TRUE(toldLive);
    EXPECT_FALSE(editor.RunStatus().finished);
    RunToEnd(loop);
    ASSERT_TRUE(editor.RunStatus().finished);
    // The judge's text stays; the diagnosis comes under it.
    EXPECT_EQ(editor.RunStatus().result, TestRunJudge::TimeText);
    EXPECT_NE(editor.Advice().CardLine().find("x = 40.1 m"), std::string::npos) << editor.Advice().CardLine();
    EXPECT_TRUE(editor.Advice().Searching());
    // The trials record nothing: no points, stars, unlocks or stored design come from them.
    const auto progress = [&loop] {
        const S2Progress p = loop.Progress();
        return std::tuple{p.EngineeringPoints(), p.Stars(4), p.BestTime(4), p.HighestUnlocked(),
                          p.LoadBlueprint(4)};
    };
    const auto beforeSearch = progress();
    SearchToEnd(loop);
    EXPECT_EQ(progress(), beforeSearch);
    ASSERT_NE(editor.Advice().Suggestion(), nullptr) << editor.Advice().AdviceLine();
    EXPECT_NE(editor.Advice().AdviceLine().find("→ 通过，用时 "), std::string::npos);

    // Nothing changed until the player takes it; then it is one undo step.
    EXPECT_EQ(editor.CurrentBlueprint(), before);
    const EditableBlueprint suggested = editor.Advice().Suggestion()->Clone();
    const std::size_t undo = editor.Session().History().UndoDepth();
    editor.ApplyAdvice();
    EXPECT_FALSE(editor.IsSimulating());
    EXPECT_EQ(editor.CurrentBlueprint(), suggested);
    EXPECT_EQ(editor.Session().History().UndoDepth(), undo + 1);
    loop.RunFrame();
    EXPECT_EQ(editor.Advice().Suggestion(), nullptr) << "the design changed: the offer is gone";
    editor.Session().History().Undo();
    EXPECT_EQ(editor.CurrentBlueprint(), before);

    // The suggested design wins in the editor's own run, as the search measured.
    editor.Execute(
        [&suggested](EditableBlueprint& blueprint) {
            BlueprintOperations::Restore(blueprint, suggested.Clone());
            return true;
        },
        "", "");
    editor.Launch();
    RunToEnd(loop);
    EXPECT_TRUE(editor.RunStatus().success);
}

TEST(EditorAdvice, AfterASuccessTheSearchWaitsToBeAskedAndAnEditStopsIt) {
    test::EditorSceneLoop loop(1);
    S1BuildEditorController& editor = loop.Start();
    editor.LoadExampleCar();
    editor.Launch();
    RunToEnd(loop);
    ASSERT_TRUE(editor.RunStatus().success);
    EXPECT_TRUE(editor.Advice().CardLine().empty());
    EXPECT_TRUE(editor.Advice().AdviceLine().empty());
    loop.RunFrames(5);
    EXPECT_FALSE(editor.Advice().Searching());

    editor.EditAgain();
    editor.RequestAdvice();
    EXPECT_TRUE(editor.Advice().Searching());
    loop.RunFrames(2);
    EXPECT_NE(editor.Advice().AdviceLine().find("正在试验小改动"), std::string::npos);
    // The player draws a beam: the search on the old design ends.
    const Vec2 stroke[] = {{-1.0f, 3.0f}, {0.0f, 3.0f}};
    editor.Execute(
        [&stroke](EditableBlueprint& b) { return BlueprintOperations::AddPolyline(b, stroke, BuildRules{}); },
        "", "");
    loop.RunFrame();
    EXPECT_FALSE(editor.Advice().Searching());
    EXPECT_TRUE(editor.Advice().AdviceLine().empty());
}

} // namespace
} // namespace game
