// The editor's HUD pressed and read as a player would: the top bar's buttons, the onboarding and concept
// cards, the check panel, the toast and the labels beside the pointer, the test run's controls and the
// result card for a success and a failure.
#include "editor_gui_loop.hpp"
#include "game/build/editor/example_car.hpp"
#include "game/domain/blueprint_metrics_calculator.hpp"
#include "game/domain/text_format.hpp"
#include "game/flow/s2_level_catalog.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

// The onboarding card's "×" and the drawer's "收起  →" sit on their panels, drawn smaller than a fingertip:
// on a touch screen a finger that lands on the panel just beside one still presses it, a mouse does not.
TEST(EditorHud, OnATouchScreenAFingerJustBesideASmallButtonOnItsPanelPressesIt) {
    struct Case {
        const char* name;
        const char* button;
        bool touch;
        float target;
        bool pressed;
    };
    // The first two rows tap the same point with the same 44 px target, so only the kind of
    // pointer decides. The third sets the target to 0, which leaves even a finger no reach beyond
    // the drawn rectangle.
    const Case cases[] = {
        {"finger above ×", "×", true, 44.0f, true},
        {"mouse above ×", "×", false, 44.0f, false},
        {"finger above ×, no touch screen", "×", true, 0.0f, false},
        {"finger above 收起", "收起  →", true, 44.0f, true},
    };
    for (const Case& c : cases) {
        test::EditorGuiLoop loop;
        ASSERT_TRUE(loop.ActAsTouchScreen(c.target));
        // The target is set after the loop's first frame, so one more is run before the button is
        // looked up and tapped.
        loop.Frames(1);
        const host::GuiDrawRecord* button = loop.Find(c.button);
        ASSERT_NE(button, nullptr) << c.name;
        // 2 px above the drawn rectangle: on the card or the drawer, within a 44 px target's reach.
        const float x = button->rect.x + button->rect.width / 2.0f;
        const float y = button->rect.y - 2.0f;
        // F0 rounds to whole pixels, so a y of 97.6 is tapped at 98; the tap still lands at least
        // 1.5 px above the button. A result of 0 says the script ran to its end, not that the
        // button took the press.
        ASSERT_EQ(loop.Play(Format("{0} {1:F0} {2:F0}", {c.touch ? "touch-tap" : "tap", x, y})), 0)
            << loop.Error();
        // Each button clears a flag of its own, and both flags start true, so a cleared flag is
        // the sign of the press.
        const bool pressed = std::string_view(c.button) == "×"
                                 ? !loop.Controller().Panels().showBuildOnboarding
                                 : !loop.Controller().Panels().drawerExpanded;
        EXPECT_EQ(pressed, c.pressed) << c.name;
    }
}

TEST(EditorHud, TopBarShowsTheLevelAndSwitchesBetweenOverviewAndAssembly) {
    test::EditorGuiLoop loop;
    S1BuildEditorController& editor = loop.Controller();
    EXPECT_TRUE(loop.Shows(Format("01  {0}", {S2LevelCatalog::Get(1).title})));
    EXPECT_EQ(loop.Find("装配视角")->styleName, "toolSelectedStyle") << "the assembly view is on";

    ASSERT_TRUE(loop.Press("全览关卡")) << loop.Error();
    EXPECT_TRUE(editor.Camera().InOverview());
    EXPECT_FALSE(editor.Panels().drawerExpanded);
    EXPECT_EQ(editor.Panels().tool, BuildTool::View);
    EXPECT_EQ(editor.Session().Message(), "关卡全览：单指拖动画布，双指缩放；点击“装配视角”返回造车区");
    EXPECT_EQ(loop.Find("装配视角")->styleName, "toolStyle");

    ASSERT_TRUE(loop.Press("装配视角"));
    EXPECT_FALSE(editor.Camera().InOverview());
    EXPECT_TRUE(editor.Panels().drawerExpanded);
    EXPECT_EQ(editor.Panels().tool, BuildTool::Frame);
    EXPECT_EQ(editor.Session().Message(), "已返回装配区：可从现有端点继续绘制车架");
    EXPECT_FLOAT_EQ(editor.Camera().Get()->OrthographicSize(), EditorCamera::AssemblyOrthographicSize);
}

TEST(EditorHud, BackToLevelsStoresTheDesignAndLeavesForTheLevelList) {
    test::EditorGuiLoop loop;
    ASSERT_TRUE(loop.Press("示例车"));
    // Copied before the press, because afterwards the current scene is the level list, an empty
    // scene in this loop, and Controller() would find no editor there.
    const EditableBlueprint design = loop.Controller().CurrentBlueprint();
    ASSERT_TRUE(loop.Press("← 选关"));
    EXPECT_EQ(loop.SceneName(), test::EditorGuiLoop::FrontEnd);
    EXPECT_EQ(*loop.Progress().LoadBlueprint(1), design);
}

TEST(EditorHud, OnboardingCardLoadsTheExampleOrStepsAsideWithItsMessage) {
    {
        test::EditorGuiLoop loop;
        ASSERT_TRUE(loop.Shows("先造一个能动起来的车"));
        ASSERT_TRUE(loop.Press("载入示例车")) << loop.Error();
        EXPECT_EQ(loop.Controller().Session().Message(), ExampleCar::LoadedText);
        EXPECT_FALSE(loop.Controller().CurrentBlueprint().beams.empty());
        EXPECT_FALSE(loop.Shows("先造一个能动起来的车")) << "gone with the first beam";
        // It comes back when every beam is gone, as long as it was not dismissed.
        ASSERT_TRUE(loop.Press("清空"));
        EXPECT_TRUE(loop.Shows("先造一个能动起来的车"));
    }
    {
        test::EditorGuiLoop loop;
        S1BuildEditorController& editor = loop.Controller();
        // Switched on by hand, and the tool moved off Frame, so that the checks below show the
        // button changing them rather than finding them so.
        editor.Panels().showExampleGuide = true;
        editor.Panels().tool = BuildTool::Move;
        ASSERT_TRUE(loop.Press("开始自由绘制"));
        EXPECT_FALSE(editor.Panels().showBuildOnboarding);
        EXPECT_FALSE(editor.Panels().showExampleGuide);
        EXPECT_FALSE(editor.Dressing().ExampleGuide()->ActiveSelf());
        EXPECT_EQ(editor.Panels().tool, BuildTool::Frame);
        EXPECT_EQ(editor.Session().Message(), "左侧幕布均可绘制：先拖出第一根车架");
        EXPECT_FALSE(loop.Shows("先造一个能动起来的车"));
    }
    {
        test::EditorGuiLoop loop;
        S1BuildEditorController& editor = loop.Controller();
        editor.Panels().showExampleGuide = true;
        ASSERT_TRUE(loop.Press("×"));
        EXPECT_FALSE(editor.Panels().showBuildOnboarding);
        EXPECT_FALSE(editor.Panels().showExampleGuide);
        EXPECT_FALSE(editor.Dressing().ExampleGuide()->ActiveSelf());
        EXPECT_EQ(editor.Session().Message(), "提示已关闭：左侧幕布均可绘制造车");
        EXPECT_FALSE(loop.Shows("先造一个能动起来的车"));
    }
}

TEST(EditorHud, ConceptCardShowsOnLevelsTwoToFourWithTheDrawerCollapsed) {
    const struct {
        std::int32_t level;
        const char* line;
    } cases[] = {
        {1, nullptr},
        {2, "轮距建议 2.0–2.6m   ·   重心位于轮胎之间   ·   重点检查坡脚"},
        {3, "轴距覆盖坑宽   ·   重心保持居中   ·   重点检查坑口离地高度"},
        {4, "底盘离地   ·   重心压低   ·   双动力会加重"},
    };
    for (const auto& c : cases) {
        test::EditorGuiLoop loop(c.level);
        EXPECT_FALSE(loop.Shows("本关只练三个概念")) << "not while the drawer is open, level " << c.level;
        ASSERT_TRUE(loop.Press("收起  →"));
        // A null line marks a level without the card: level 1 must still show none once the drawer
        // is shut.
        EXPECT_EQ(loop.Shows("本关只练三个概念"), c.line != nullptr) << c.level;
        // The null test comes first because Shows takes a string_view, which must not be built
        // from a null pointer.
        EXPECT_TRUE(c.line == nullptr || loop.Shows(c.line)) << c.level;
    }
}

TEST(EditorHud, CheckPanelNamesLooseBeamsUnmountedAndCrowdedWheelsAndTheBudget) {
    test::EditorGuiLoop loop;
    S1BuildEditorController& editor = loop.Controller();
    EXPECT_FALSE(loop.Shows("发车检查")) << "no panel before the first beam";
    ASSERT_TRUE(loop.Press("示例车"));
    ASSERT_TRUE(loop.Press("收起  →")) << "the open drawer covers the panel";
    EXPECT_TRUE(loop.Shows("发车检查"));
    EXPECT_EQ(loop.Find("●  车架连接     正常")->styleName, "statusStyle");
    EXPECT_NE(loop.Find("●  轮胎接口     正常"), nullptr);
    EXPECT_NE(loop.Find("●  动力 / 预算     正常"), nullptr);

    // A loose beam, a wheel in the air, and an engine off the frame.
    ASSERT_TRUE(editor.Session().History().Execute([](EditableBlueprint& b) {
        EditableBlueprint loose = b;
        const std::int32_t a = b.nextId++;
        const std::int32_t c = b.nextId++;
        b.nodes.push_back({a, {-2.5f, 4.0f}});
        b.nodes.push_back({c, {-1.5f, 4.0f}});
        // The beam joins only the two new nodes and none of the car's, which is what makes it
        // loose; it is one beam, so the panel line counts 1.
        b.beams.push_back({b.nextId++, a, c});
        b.wheels.push_back({b.nextId++, {3.0f, 4.0f}, WheelSize::Small});
        b.engines.push_back({b.nextId++, {3.0f, 0.5f}});
        return true;
    }));
    // Find reads the last paint pass, so an edit made directly on the history needs a frame before
    // the panel can show it.
    loop.Frames(1);
    EXPECT_EQ(loop.Find("!  车架连接     1 根孤立")->styleName, "dangerStyle");
    EXPECT_NE(loop.Find("!  轮胎接口     1 个无效"), nullptr);
    EXPECT_NE(loop.Find("!  动力 / 预算     1 个无效"), nullptr);

    // Two wheels on the frame that overlap, and a budget too small for the car.
    editor.Session().History().Undo();
    // The undo took back the whole first edit, loose beam and engine included. The new wheel sits
    // 0.25 m to the right of the car's first one, so it is reported as too close and not as
    // invalid.
    ASSERT_TRUE(editor.Session().History().Execute([](EditableBlueprint& b) {
        b.wheels.push_back({b.nextId++, b.wheels[0].position + Vec2{0.25f, 0.0f}, WheelSize::Small});
        return true;
    }));
    // With the stray engine undone, the budget is the only thing left to complain about on the
    // power line.
    editor.Session().Rules().budget = 10.0f;
    loop.Frames(1);
    EXPECT_NE(loop.Find("!  轮胎接口     1 处过近"), nullptr);
    EXPECT_NE(loop.Find("!  动力 / 预算     超出预算"), nullptr);
}

TEST(EditorHud, BudgetLineTurnsToDangerOnlyAboveTheBudget) {
    test::EditorGuiLoop loop;
    S1BuildEditorController& editor = loop.Controller();
    ASSERT_TRUE(loop.Press("示例车"));
    // The figures are calculated from the car as loaded and the session's configuration, so the
    // test holds when the example car or the part costs change.
    const BlueprintMetrics m = BlueprintMetricsCalculator::Calculate(editor.CurrentBlueprint().ToRuntime(),
                                                                     editor.Session().Config());
    // The budget prints without decimals: for a cost of 95, budgets of 95 and 94.9995 give the
    // same text. The style name is what tells the two checks apart.
    auto line = [&](float budget) {
        return Format("预算  {0:F1} / {1:F0}     重量  {2:F1}     动力  {3:F0}",
                      {m.Cost(), budget, m.Mass(), m.Power()});
    };
    editor.Session().Rules().budget = m.Cost();
    loop.Frames(1);
    ASSERT_NE(loop.Find(line(m.Cost())), nullptr);
    EXPECT_EQ(loop.Find(line(m.Cost()))->styleName, "metaStyle") << "exactly at the budget";
    // Just 0.0005 under the cost has to be enough: a comparison with a wider tolerance would leave
    // the line in its normal style.
    editor.Session().Rules().budget = m.Cost() - 0.0005f;
    loop.Frames(1);
    EXPECT_EQ(loop.Find(line(m.Cost() - 0.0005f))->styleName, "dangerMetaStyle");
}

TEST(EditorHud, ToastProgressAndMessageLines) {
    test::EditorGuiLoop loop;
    S1BuildEditorController& editor = loop.Controller();
    EXPECT_TRUE(loop.Shows(S1BuildEditorController::InitialMessage));
    EXPECT_TRUE(loop.Shows(editor.BuildMilestoneSummary()));
    // The time must outlast the next frame and run out within the five after it: at 60 frames a
    // second, 0.05 s lies between 0.017 s and 0.1 s.
    editor.Rewards().ShowToast("结构连通  +10 工程分", 0.05f);
    loop.Frames(1);
    EXPECT_EQ(loop.Find("结构连通  +10 工程分")->styleName, "rewardStyle");
    loop.Frames(5);
    EXPECT_FALSE(loop.Shows("结构连通  +10 工程分")) << "gone when its time is up";
}

TEST(EditorHud, StrokeReadoutFollowsTheDrawingPointer) {
    test::EditorGuiLoop loop;
    S1BuildEditorController& editor = loop.Controller();
    ASSERT_TRUE(loop.Press("×"));
    // Three pointer positions 1 m apart on one level line, x from -2 to 0, give the 2.00 m and 0°
    // expected below.
    loop.MouseDown(loop.GuiOf({-2.0f, 1.5f}));
    loop.MouseMove(loop.GuiOf({-1.0f, 1.5f}));
    loop.MouseMove(loop.GuiOf({0.0f, 1.5f}));
    ASSERT_GE(editor.Frame().Points().size(), 2u);
    const std::string assisted =
        Format("{0:F2} m  ·  {1:F0}°  ·  智能校正", {editor.Frame().Length(), editor.Frame().Angle()});
    // The text above is built from the editor's own length and angle; the literal makes sure those
    // values are right too.
    EXPECT_EQ(assisted, "2.00 m  ·  0°  ·  智能校正");
    const host::GuiDrawRecord* label = loop.Find(assisted);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->styleName, "floatingStyle");
    // Centred 0.35 m above the stroke's last point.
    const host::Vec2 anchor = loop.GuiOf(editor.Frame().LabelWorld() + Vec2{0.0f, 0.35f});
    EXPECT_NEAR(label->rect.x + label->rect.width / 2.0f, anchor.x, 0.5f);
    EXPECT_NEAR(label->rect.y + label->rect.height / 2.0f, anchor.y, 0.5f);
    loop.MouseUp(loop.GuiOf({0.0f, 1.5f}));
    EXPECT_FALSE(loop.Shows("智能校正  "));

    // Press needs the exact text, so this is the toggle and not a readout that contains the same
    // words. With the assistance off, the readout names the 0.25 m grid in place of the angle.
    ASSERT_TRUE(loop.Press("智能校正"));
    loop.MouseDown(loop.GuiOf({-2.0f, 3.0f}));
    loop.MouseMove(loop.GuiOf({-1.0f, 3.0f}));
    loop.MouseMove(loop.GuiOf({0.0f, 3.0f}));
    EXPECT_TRUE(loop.Shows(Format("{0:F2} m  ·  对齐 0.25 m 网格", {editor.Frame().Length()})));
}

TEST(EditorHud, PartDropHintSaysReleaseOrWhyNot) {
    test::EditorGuiLoop loop;
    S1BuildEditorController& editor = loop.Controller();
    ASSERT_TRUE(loop.Press("示例车"));
    ASSERT_TRUE(loop.Press("小型轮组"));
    // At the roof's apex, clear of the other wheels (the part rides half a metre above the pointer).
    loop.MouseDown(loop.GuiOf({0.0f, 1.5f}));
    // With the half-metre lift, a pointer at y 1.55 puts the part at 2.05.
    loop.MouseMove(loop.GuiOf({0.0f, 1.55f}));
    ASSERT_TRUE(editor.Parts().Dragging());
    ASSERT_TRUE(editor.Parts().SnapValid());
    EXPECT_EQ(loop.Find("松手安装")->styleName, "floatingStyle");
    // Far from the frame: the reason, in the danger style.
    loop.MouseMove(loop.GuiOf({-2.5f, 4.0f}));
    ASSERT_FALSE(editor.Parts().SnapValid());
    ASSERT_FALSE(editor.Parts().GhostReason().empty());
    EXPECT_EQ(loop.Find("松手安装"), nullptr);
    // On a card of its own, so it reads over whatever the world shows behind it.
    EXPECT_EQ(loop.Find(editor.Parts().GhostReason())->styleName, "dangerTagStyle");
}

TEST(EditorHud, RunControlsPauseContinueRestartAndGoBackToEditing) {
    test::EditorGuiLoop loop;
    S1BuildEditorController& editor = loop.Controller();
    ASSERT_TRUE(loop.Press("示例车"));
    ASSERT_TRUE(loop.Press("发车测试  ▶"));
    EXPECT_TRUE(loop.Shows("车辆正在自动行驶"));
    EXPECT_FALSE(loop.Shows("全览关卡")) << "no camera buttons during a run";
    EXPECT_TRUE(loop.Shows("← 选关"));
    EXPECT_TRUE(
        loop.Shows(Format("检查点 0/{0}  ·  本次奖励 +0", {S2LevelCatalog::Get(1).checkpointXs.size()})));

    ASSERT_TRUE(loop.Press("暂停"));
    EXPECT_TRUE(editor.RunStatus().paused);
    EXPECT_EQ(editor.Session().Message(), "测试已暂停");
    EXPECT_TRUE(loop.Shows("测试已暂停"));
    // Kept as a value, so the paused, continued and restarted clocks are all measured against the
    // same moment.
    const float elapsed = editor.RunStatus().elapsed;
    loop.Frames(10);
    // The exact float comparison holds because a paused run adds nothing at all to the clock.
    EXPECT_EQ(editor.RunStatus().elapsed, elapsed) << "the clock stands still";
    EXPECT_TRUE(loop.Shows(Format("用时 {0:F1} 秒", {elapsed})));

    ASSERT_TRUE(loop.Press("继续测试"));
    EXPECT_FALSE(editor.RunStatus().paused);
    EXPECT_EQ(editor.Session().Message(), "测试继续");
    loop.Frames(10);
    EXPECT_GT(editor.RunStatus().elapsed, elapsed);

    ASSERT_TRUE(loop.Press("重新开始"));
    EXPECT_EQ(editor.Session().Message(), "已从发车前设计重新测试");
    EXPECT_TRUE(editor.IsSimulating());
    // The press itself runs frames, so the new clock may already be a little above zero. Without a
    // reset it would also hold the ten frames since the run continued, about 0.17 s at 60 frames a
    // second, and exceed the 0.1 s allowed.
    EXPECT_LT(editor.RunStatus().elapsed, elapsed + 0.1f);

    ASSERT_TRUE(loop.Press("返回修改"));
    EXPECT_FALSE(editor.IsSimulating());
    EXPECT_EQ(editor.Session().Message(), "已恢复发车前蓝图，可继续调整");
    EXPECT_TRUE(loop.Shows("车辆改造舱"));
}

TEST(EditorHud, SuccessCardShowsStarsTimeCheckpointsAndPointsAndLeavesForTheLevels) {
    test::EditorGuiLoop loop;
    S1BuildEditorController& editor = loop.Controller();
    ASSERT_TRUE(loop.Press("示例车"));
    ASSERT_TRUE(loop.Press("发车测试  ▶"));
    // Drives the run to its real end, stopping at the frame that finishes it; 3600 frames bound
    // the wait, and a run still going then fails the success check.
    for (int i = 0; i < 60 * 60 && !editor.RunStatus().finished; ++i)
        loop.Frames(1);
    const TestRunStatus run = editor.RunStatus();
    ASSERT_TRUE(run.success);
    ASSERT_EQ(run.stars, 3);
    loop.Frames(1);

    EXPECT_TRUE(loop.Shows("测试通过"));
    EXPECT_TRUE(loop.Shows("结构验证通过  ★★★"));
    EXPECT_FALSE(loop.Shows("试试拿更多星")) << "three stars are all a run can earn";
    // Find wants the whole text, so this is a line of its own on the card; Shows would also match
    // the time line, which ends in the same words.
    EXPECT_NE(loop.Find("已到达终点"), nullptr);
    EXPECT_TRUE(
        loop.Shows(Format("用时 {0:F1} 秒  ·  检查点 3/3  ·  本次奖励 +60  ·  已到达终点", {run.elapsed})));
    EXPECT_TRUE(loop.Shows("✓  ★ 到达终点"));
    // The building points and the total are read from the game as it stands; only the driving
    // share of 60 is fixed here.
    EXPECT_TRUE(
        loop.Shows(Format("建造 +{0}  ·  驾驶 +60  ·  总工程分 {1}",
                          {editor.Milestones().RewardPoints(), loop.Progress().EngineeringPoints()})));
    // A finished run has nothing to pause or continue: neither button is offered.
    EXPECT_FALSE(loop.Shows("暂停"));
    EXPECT_FALSE(loop.Shows("继续测试"));

    // After this press the editor's scene is no longer the current one, so the editor reference is
    // not used again.
    ASSERT_TRUE(loop.Press("返回选关"));
    EXPECT_EQ(loop.SceneName(), test::EditorGuiLoop::FrontEnd);
}

TEST(EditorHud, AWinOffersTheNextLevelOnlyWhenThatLevelIsPlayable) {
    // Level 4's win unlocks level 5, which the game lists but cannot play yet.
    for (const std::int32_t level : {3, 4}) {
        test::EditorGuiLoop loop(level);
        S1BuildEditorController& editor = loop.Controller();
        ASSERT_TRUE(loop.Press("示例车")) << level;
        ASSERT_TRUE(loop.Press("发车测试  ▶")) << level;
        loop.Frames(2);
        // Declares the win directly, so the result does not hang on the example car clearing these
        // levels.
        editor.FinishSimulation(true, "已到达终点");
        loop.Frames(1);
        // For level 4 this shows that level 5 is unlocked, so the missing button below comes from
        // level 5 not being playable and not from a lock.
        ASSERT_GE(loop.Progress().HighestUnlocked(), level + 1) << level;
        EXPECT_EQ(loop.Shows("下一关  ▶"), level == 3) << level;
    }
}

TEST(EditorHud, FailureCardNamesTheProblemAndGoesBackToTheDesignBeforeTheRun) {
    test::EditorGuiLoop loop;
    S1BuildEditorController& editor = loop.Controller();
    ASSERT_TRUE(loop.Press("示例车"));
    const EditableBlueprint design = editor.CurrentBlueprint();
    ASSERT_TRUE(loop.Press("发车测试  ▶"));
    loop.Frames(20);
    editor.FinishSimulation(false, "车辆翻转，尝试降低重心");
    loop.Frames(1);

    EXPECT_TRUE(loop.Shows("测试失败"));
    EXPECT_TRUE(loop.Shows("找到一个需要调整的问题"));
    EXPECT_FALSE(loop.Shows("★"));
    EXPECT_EQ(loop.Find("车辆翻转，尝试降低重心")->styleName, "bodyStyle");
    EXPECT_FALSE(loop.Shows("返回选关"));
    ASSERT_TRUE(loop.Press("回到失败前设计"));
    EXPECT_FALSE(editor.IsSimulating());
    EXPECT_EQ(editor.CurrentBlueprint(), design);
    EXPECT_EQ(loop.SceneName(), S1BuildEditorController::SceneName);
}

TEST(EditorHud, FailureCardTellsWhatHappenedAndTakesTheTestedChangeWithItsButton) {
    // The example car high-centres on level 4's step and waits there for the time limit.
    test::EditorGuiLoop loop(4);
    S1BuildEditorController& editor = loop.Controller();
    ASSERT_TRUE(loop.Press("载入示例车"));
    ASSERT_TRUE(loop.Press("发车测试  ▶"));
    bool toldLive = false;
    for (int i = 0; i < 60 * 60 && !editor.RunStatus().finished; ++i) {
        loop.Frames(1);
        // Sampled after every frame, since the line may show for only part of the run. Frames of a
        // finished run do not count, so the result card cannot supply the text instead.
        toldLive = toldLive || (!editor.RunStatus().finished && loop.Shows("底盘搁浅"));
    }
    EXPECT_TRUE(toldLive) << "the dock says so while the run goes on";
    ASSERT_FALSE(editor.RunStatus().success);
    // The search for a change advances with the frames; if it has no result after 3600 of them,
    // the null check below stops the test before the pointer is used.
    for (int i = 0; i < 60 * 60 && editor.Advice().Searching(); ++i)
        loop.Frames(1);
    ASSERT_NE(editor.Advice().Suggestion(), nullptr);
    loop.Frames(1);

    EXPECT_EQ(loop.Find(editor.Advice().CardLine())->styleName, "dangerStyle");
    EXPECT_TRUE(loop.Shows(editor.Advice().AdviceLine()));
    // Cloned before the press, so the comparison does not rest on what taking the change does to
    // the suggestion.
    const EditableBlueprint suggested = editor.Advice().Suggestion()->Clone();
    ASSERT_TRUE(loop.Press("采用这个改动")) << loop.Error();
    EXPECT_FALSE(editor.IsSimulating());
    EXPECT_EQ(editor.CurrentBlueprint(), suggested);
}

} // namespace
} // namespace game
