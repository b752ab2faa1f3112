// The editor's HUD, drawn anew in every GUI pass: the top bar with the level, budget, message and progress
// lines, the reward toast, the labels beside the pointer, the concept, onboarding and check cards, and the
// dock with the build drawer or the test run's controls and result card.
#include "game/build/editor/editor_hud.hpp"

#include "game/build/advice/editor_advice.hpp"
#include "game/build/editor/build_drawer.hpp"
#include "game/build/editor/construction_milestones.hpp"
#include "game/build/editor/design_session.hpp"
#include "game/build/editor/editor_camera.hpp"
#include "game/build/editor/editor_rewards.hpp"
#include "game/build/editor/frame_tool.hpp"
#include "game/build/editor/part_tool.hpp"
#include "game/build/editor/s1_build_editor_controller.hpp"
#include "game/build/editor/test_run.hpp"
#include "game/domain/blueprint_metrics_calculator.hpp"
#include "game/domain/text_format.hpp"
#include "host/gui/gui.hpp"
#include "host/render/camera.hpp"
#include "host/scene/game_object.hpp"

#include <algorithm>
#include <optional>
#include <string>

namespace game {

namespace {

/// Safe-area widths (before scaling) from which the top bar has room for the three build steps.
constexpr float StepsMinimumWidth = 1550.0f;
/// Where the steps may begin at the least (before scaling): clear of the assembly-view button's right edge.
constexpr float StepsLeftmost = 660.0f;
/// The result card's advice lines and button, before scaling.
constexpr float AdviceLineHeight = 30.0f;
constexpr float AdviceButtonHeight = 40.0f;
/// Each star's condition on a win's result card, before scaling.
constexpr float StarRowHeight = 26.0f;

std::string_view ConceptLine(std::int32_t levelId) {
    switch (levelId) {
    case 2:
        return "轮距建议 2.0–2.6m   ·   重心位于轮胎之间   ·   重点检查坡脚";
    case 3:
        return "轴距覆盖坑宽   ·   重心保持居中   ·   重点检查坑口离地高度";
    case 4:
        return "底盘离地   ·   重心压低   ·   双动力会加重";
    default:
        return {};
    }
}

} // namespace

EditorHud::EditorHud(host::Gui& gui, const EditorView& view) : _gui(gui), _view(view) {}

EditorPress EditorHud::Draw(const EditorLayout& layout) {
    host::Gui& gui = _gui;
    const float s = layout.Scale();
    _layout = &layout;
    const bool simulating = _view.run.IsSimulating();

    DrawTopBar(layout);
    DrawFloatingLabels(s);
    if (!simulating) {
        DrawConceptCard(layout);
        DrawOnboardingCard(layout);
        DrawCheckPanel(layout);
    }

    const Rect dock = layout.Dock(simulating);
    gui.Box(dock, _view.styles.dockStyle);
    if (simulating)
        DrawTestRunDock(layout, dock.y);
    else
        _press.Set(BuildDrawer(gui, _view).Draw(layout.SafeArea(), dock.y, layout));
    // The toast is news of the moment: on narrow screens it reaches over the concept card and the open
    // drawer, so it is drawn over them (it takes no press, so nothing beneath loses one).
    if (_view.rewards.ToastVisible())
        gui.Label({layout.Left() + layout.Width() / 2.0f - 180.0f * s, layout.Top() + 114.0f * s, 360.0f * s,
                   34.0f * s},
                  _view.rewards.toastText, _view.styles.rewardStyle);
    // Behind or ahead of the best run's ghost at the checkpoint just passed.
    if (_view.rewards.ToastVisible() && simulating && !_view.run.Ghost().DeltaText().empty())
        gui.Label({layout.Left() + layout.Width() / 2.0f - 180.0f * s, layout.Top() + 150.0f * s, 360.0f * s,
                   34.0f * s},
                  _view.run.Ghost().DeltaText(), _view.styles.rewardStyle);
    // Last of all, so it covers everything and nothing beneath it takes a press.
    if (!simulating && _view.session.AwaitingInheritanceChoice())
        DrawInheritancePrompt(layout.SafeArea(), layout.Top(), s);
    if (layout.Upright())
        DrawTurnThePhoneCard(layout);
    return _press;
}

void EditorHud::DrawTurnThePhoneCard(const EditorLayout& layout) {
    host::Gui& gui = _gui;
    const float s = layout.Scale();
    // Everything under the top bar waits, so "← 选关" still leads out.
    const float top = layout.Top() + EditorLayout::TopBarHeight * s;
    gui.Box({layout.Left(), top, layout.Width(), layout.Bottom() - top}, _view.styles.topPanel);
    const float w = std::min(620.0f * s, layout.Width() - 48.0f * s);
    const float x = layout.Left() + (layout.Width() - w) / 2.0f;
    const float y = top + (layout.Bottom() - top) / 2.0f - 110.0f * s;
    gui.Box({x, y, w, 220.0f * s}, _view.styles.onboardingStyle);
    gui.Label({x + 34.0f * s, y + 32.0f * s, w - 68.0f * s, 42.0f * s},
              S1BuildEditorController::TurnThePhoneTitle, _view.styles.onboardingTitleStyle);
    host::GuiStyle body = _view.styles.bodyStyle;
    body.wordWrap = true;
    body.name = "bodyStyle.wrap";
    gui.Label({x + 34.0f * s, y + 92.0f * s, w - 68.0f * s, 96.0f * s},
              S1BuildEditorController::TurnThePhoneText, body);
}

void EditorHud::DrawTopBar(const EditorLayout& layout) {
    host::Gui& gui = _gui;
    const float s = layout.Scale();
    const float L = layout.Left();
    const float W = layout.Width();
    const float T = layout.Top();

    gui.Box(layout.TopBar(), _view.styles.topPanel);
    if (gui.Button({L + 18.0f * s, T + 12.0f * s, 124.0f * s, 48.0f * s}, "← 选关",
                   _view.styles.utilityStyle))
        _press.Set(EditorCommand::ReturnToLevels);
    gui.Label({L + 160.0f * s, T + 12.0f * s, 250.0f * s, 48.0f * s},
              Format("{0:00}  {1}", {_view.level.id, _view.level.title}), _view.styles.titleStyle);

    if (!_view.run.IsSimulating()) {
        if (gui.Button({L + 420.0f * s, T + 12.0f * s, 112.0f * s, 48.0f * s}, "全览关卡",
                       _view.styles.utilityStyle))
            _press.Set(EditorCommand::FitLevelOverview);
        if (gui.Button({L + 540.0f * s, T + 12.0f * s, 112.0f * s, 48.0f * s}, "装配视角",
                       _view.camera.InOverview() ? _view.styles.toolStyle : _view.styles.toolSelectedStyle))
            _press.Set(EditorCommand::AssemblyView);
    }

    const DesignReadout& readout = _view.session.Readout();
    if (W / s >= StepsMinimumWidth) {
        // Centred in the bar, but never over the view buttons: centred, they would cover them on safe
        // areas narrower than 1784 · s.
        const float x0 = std::max(L + W / 2.0f - 240.0f * s, L + StepsLeftmost * s);
        const float y = T + 12.0f * s;
        DrawStep(x0, y, 132.0f * s, s, "1  画车架", readout.beams >= 1);
        DrawStep(x0 + 140.0f * s, y, 132.0f * s, s, "2  装轮胎", readout.wheels >= 2);
        DrawStep(x0 + 280.0f * s, y, 132.0f * s, s,
                 Format("3  发动机 {0}/{1}", {readout.engines, _view.session.Rules().maxEngines}),
                 readout.engines >= 1);
    }

    const float cost = readout.metrics.Cost();
    gui.Label({L + W - 590.0f * s, T + 18.0f * s, 560.0f * s, 34.0f * s},
              Format("预算  {0:F1} / {1:F0}     重量  {2:F1}     动力  {3:F0}",
                     {cost, _view.session.Rules().budget, readout.metrics.Mass(), readout.metrics.Power()}),
              cost > _view.session.Rules().budget ? _view.styles.dangerMetaStyle : _view.styles.metaStyle);
    gui.Label({L + 24.0f * s, T + 66.0f * s, W - 48.0f * s, 24.0f * s}, _view.session.Message(),
              _view.styles.messageStyle);
    // 20 rather than 18 high: a line of its font needs a little more, or small scales clip its tops.
    gui.Label({L + 160.0f * s, T + 90.0f * s, std::min(920.0f * s, W - 184.0f * s), 20.0f * s},
              _view.milestones.BuildMilestoneSummary(_view.rewards.engineeringPoints),
              _view.styles.statusStyle);
}

void EditorHud::DrawFloatingLabels(float s) {
    if (_view.parts.Dragging()) {
        const Vec2 anchor = _view.parts.SnapLabelWorld() + Vec2{0.0f, 0.45f};
        if (_view.parts.SnapValid())
            WorldLabel(anchor, "松手安装", _view.styles.floatingStyle, 150.0f * s, 34.0f * s);
        else if (!_view.parts.GhostReason().empty())
            // Its card sits a little higher than the text alone did, so it does not cover the ghost.
            WorldLabel(anchor + Vec2{0.0f, 0.3f}, _view.parts.GhostReason(), _view.styles.dangerTagStyle,
                       260.0f * s, 42.0f * s);
    }
    if (_view.frame.Points().size() >= 2) {
        const std::string text =
            _view.frame.SmartAssist()
                ? Format("{0:F2} m  ·  {1:F0}°  ·  智能校正", {_view.frame.Length(), _view.frame.Angle()})
                : Format("{0:F2} m  ·  对齐 0.25 m 网格", {_view.frame.Length()});
        WorldLabel(_view.frame.LabelWorld() + Vec2{0.0f, 0.35f}, text, _view.styles.floatingStyle, 260.0f * s,
                   32.0f * s);
    }
}

void EditorHud::DrawConceptCard(const EditorLayout& layout) {
    const std::string_view line = ConceptLine(_view.level.id);
    if (_view.panels.drawerExpanded || line.empty())
        return;
    host::Gui& gui = _gui;
    const float s = layout.Scale();
    const float L = layout.Left();
    const float top = layout.Top() + 128.0f * s;
    gui.Box({L + 24.0f * s, top, 510.0f * s, 72.0f * s}, _view.styles.onboardingStyle);
    gui.Label({L + 38.0f * s, top + 8.0f * s, 482.0f * s, 24.0f * s}, "本关只练三个概念",
              _view.styles.onboardingTitleStyle);
    gui.Label({L + 38.0f * s, top + 37.0f * s, 482.0f * s, 24.0f * s}, line, _view.styles.bodyStyle);
}

void EditorHud::DrawOnboardingCard(const EditorLayout& layout) {
    if (!_view.panels.showBuildOnboarding || !_view.session.Current().beams.empty())
        return;
    host::Gui& gui = _gui;
    const float s = layout.Scale();
    const float L = layout.Left();
    // The card centres in the canvas the drawer leaves free.
    const float right =
        L + layout.Width() - (_view.panels.drawerExpanded ? EditorLayout::DrawerWidth * s : 0.0f);
    const float x = (L + right - 590.0f * s) / 2.0f;
    const float y = layout.Top() + 168.0f * s;
    gui.Box({x, y, 590.0f * s, 162.0f * s}, _view.styles.onboardingStyle);
    gui.Label({x + 28.0f * s, y + 20.0f * s, 534.0f * s, 34.0f * s}, "先造一个能动起来的车",
              _view.styles.onboardingTitleStyle);
    gui.Label({x + 28.0f * s, y + 58.0f * s, 534.0f * s, 30.0f * s},
              "拖动画一根车架，再把两个轮胎和至少一个发动机拖到车架上。", _view.styles.bodyStyle);
    if (gui.Button({x + 28.0f * s, y + 106.0f * s, 210.0f * s, 40.0f * s}, "载入示例车",
                   _view.styles.launchStyle))
        _press.Set(EditorCommand::LoadExampleCar);
    if (gui.Button({x + 250.0f * s, y + 106.0f * s, 238.0f * s, 40.0f * s}, "开始自由绘制",
                   _view.styles.toolSelectedStyle))
        _press.Set(EditorCommand::StartFreeDrawing);
    if (gui.Button({x + 536.0f * s, y + 12.0f * s, 36.0f * s, 32.0f * s}, "×", _view.styles.quietDrawerStyle))
        _press.Set(EditorCommand::CloseOnboarding);
}

void EditorHud::DrawCheckPanel(const EditorLayout& layout) {
    const DesignReadout& r = _view.session.Readout();
    if (r.beams == 0)
        return;
    host::Gui& gui = _gui;
    const float s = layout.Scale();
    // Beside the open drawer rather than under it.
    const bool drawer = _view.panels.drawerExpanded;
    const float x =
        layout.Left() + layout.Width() - 270.0f * s - (drawer ? EditorLayout::DrawerWidth * s : 0.0f);
    // Beside the open drawer it sits under the reward toast's line, which would cover its title.
    const float y = layout.Top() + (drawer ? 156.0f : 134.0f) * s;
    gui.Box({x, y, 240.0f * s, 130.0f * s}, _view.styles.onboardingStyle);
    gui.Label({x + 16.0f * s, y + 10.0f * s, 208.0f * s, 25.0f * s}, "发车检查",
              _view.styles.onboardingTitleStyle);

    const float lineX = x + 16.0f * s;
    const float lineWidth = 208.0f * s;
    StatusLine(lineX, y + 42.0f * s, lineWidth, s, r.disconnectedBeams == 0, "车架连接",
               r.disconnectedBeams == 0 ? std::string("正常") : Format("{0} 根孤立", {r.disconnectedBeams}));

    if (r.unmountedWheels > 0)
        StatusLine(lineX, y + 69.0f * s, lineWidth, s, false, "轮胎接口",
                   Format("{0} 个无效", {r.unmountedWheels}));
    else
        StatusLine(lineX, y + 69.0f * s, lineWidth, s, r.wheelInterferences == 0, "轮胎接口",
                   r.wheelInterferences == 0 ? std::string("正常")
                                             : Format("{0} 处过近", {r.wheelInterferences}));

    // A design without engines reads as normal here: the launch control names the missing engine.
    const bool overBudget = r.metrics.Cost() > _view.session.Rules().budget;
    if (r.unmountedEngines > 0)
        StatusLine(lineX, y + 96.0f * s, lineWidth, s, false, "动力 / 预算",
                   Format("{0} 个无效", {r.unmountedEngines}));
    else
        StatusLine(lineX, y + 96.0f * s, lineWidth, s, !overBudget, "动力 / 预算",
                   overBudget ? "超出预算" : "正常");
}

void EditorHud::DrawTestRunDock(const EditorLayout& layout, float dockTop) {
    const TestRunStatus run = _view.run.RunStatus();
    host::Gui& gui = _gui;
    const float s = layout.Scale();
    const float L = layout.Left();
    const float W = layout.Width();
    const float D = dockTop;

    std::string_view status = "车辆正在自动行驶";
    if (run.finished)
        status = run.success ? "测试通过" : "测试失败";
    else if (run.paused)
        status = "测试已暂停";
    gui.Label({L + 30.0f * s, D + 25.0f * s, 420.0f * s, 42.0f * s}, status, _view.styles.titleStyle);
    // A stuck car says so while the run goes on, so the player can go back at once.
    if (const std::string live = _view.advice.LiveLine(); !live.empty() && !run.finished)
        gui.Label({L + 330.0f * s, D + 25.0f * s, std::max(W - 360.0f * s, 0.0f), 42.0f * s}, live,
                  _view.styles.dangerStyle);
    gui.Label({L + 30.0f * s, D + 68.0f * s, std::min(1040.0f * s, W - 60.0f * s), 30.0f * s}, RunLine(run),
              _view.styles.messageStyle);

    const float y = D + 112.0f * s;
    const float h = 48.0f * s;
    // A finished run has nothing to pause or continue: the button goes, the others keep their places.
    if (!run.finished && gui.Button({L + 30.0f * s, y, 150.0f * s, h}, run.paused ? "继续测试" : "暂停",
                                    _view.styles.utilityStyle))
        _press.Set(EditorCommand::TogglePause);
    if (gui.Button({L + 194.0f * s, y, 150.0f * s, h}, "重新开始", _view.styles.utilityStyle))
        _press.Set(EditorCommand::RestartSimulation);
    std::string_view back = "返回修改";
    if (run.finished)
        back = run.success ? "返回选关" : "回到失败前设计";
    const bool leaveForLevels = run.finished && run.success;
    if (gui.Button({L + 358.0f * s, y, 210.0f * s, h}, back, _view.styles.launchStyle))
        _press.Set(leaveForLevels ? EditorCommand::ReturnToLevels : EditorCommand::EditAgain);
    if (run.simulating && run.finished)
        DrawResultCard(layout);
}

std::string EditorHud::RunLine(const TestRunStatus& run) const {
    const int checkpoints = static_cast<int>(_view.level.checkpointXs.size());
    std::string line = Format("用时 {0:F1} 秒", {run.elapsed});
    // A result that names its checkpoint already says how far the car came.
    if (run.result.find("检查点") == std::string::npos)
        line += Format("  ·  检查点 {0}/{1}", {run.checkpoints, checkpoints});
    line += Format("  ·  本次奖励 +{0}", {run.runPoints});
    if (!run.result.empty())
        line += "  ·  " + std::string(run.result);
    return line;
}

float EditorHud::DrawStarRows(float x, float y, float scale) {
    const TestRunStatus run = _view.run.RunStatus();
    const std::optional<EditableBlueprint>& launched = _view.run.LaunchBlueprint();
    const float cost =
        launched ? BlueprintMetricsCalculator::Calculate(launched->ToRuntime(), _view.session.Config()).Cost()
                 : 0.0f;
    const bool inTime = run.elapsed <= _view.level.targetTime;
    const bool cheap = cost <= _view.level.threeStarCost;
    const std::string rows[3] = {
        "✓  ★ 到达终点",
        Format(inTime ? "✓  ★ 用时 {0:F1} 秒，目标 {1:F0} 秒内" : "×  ☆ 用时 {0:F1} 秒，超过目标 {1:F0} 秒",
               {run.elapsed, _view.level.targetTime}),
        Format(cheap ? "✓  ★ 成本 {0:F1} C，三星成本 ≤ {1:F0} C"
                     : "×  ☆ 成本 {0:F1} C，超过三星成本 {1:F0} C",
               {cost, _view.level.threeStarCost}),
    };
    const bool met[3] = {true, inTime, cheap};
    for (int i = 0; i < 3; ++i)
        _gui.Label({x, y + static_cast<float>(i) * StarRowHeight * scale, 512.0f * scale, 24.0f * scale},
                   rows[i], met[i] ? _view.styles.statusStyle : _view.styles.dangerStyle);
    return 3.0f * StarRowHeight * scale;
}

void EditorHud::DrawResultCard(const EditorLayout& layout) {
    const TestRunStatus run = _view.run.RunStatus();
    host::Gui& gui = _gui;
    const float s = layout.Scale();
    const float x = layout.Left() + layout.Width() / 2.0f - 280.0f * s;
    const float y = layout.Top() + 180.0f * s;
    // Three stars are all a run can earn: the drawer still searches for a faster or cheaper car.
    const bool starsToWin = run.success && run.stars < 3;
    // A win also shows what each star asked for and whether the run met it.
    const float starRows = run.success ? 3.0f * StarRowHeight * s : 0.0f;
    gui.Box({x, y, 560.0f * s, 146.0f * s + starRows + AdviceLinesHeight(s, starsToWin)},
            _view.styles.onboardingStyle);
    std::string title = "找到一个需要调整的问题";
    if (run.success) {
        title = "结构验证通过  ";
        for (std::int32_t i = 0; i < run.stars; ++i)
            title += "★";
    }
    gui.Label({x + 24.0f * s, y + 14.0f * s, 512.0f * s, 34.0f * s}, title,
              _view.styles.onboardingTitleStyle);
    gui.Label({x + 24.0f * s, y + 52.0f * s, 512.0f * s, 28.0f * s}, run.result, _view.styles.bodyStyle);
    // The diagnosis and the tested advice come under the judge's text.
    const float starsBottom =
        y + 84.0f * s + (run.success ? DrawStarRows(x + 24.0f * s, y + 84.0f * s, s) : 0.0f);
    const float linesTop = run.success ? starsBottom : y + 86.0f * s;
    const float pointsY = linesTop + DrawAdviceLines(x + 24.0f * s, linesTop, s, starsToWin);
    gui.Label({x + 24.0f * s, pointsY, 330.0f * s, 28.0f * s},
              Format("建造 +{0}  ·  驾驶 +{1}  ·  总工程分 {2}",
                     {_view.milestones.RewardPoints(), run.runPoints, _view.rewards.engineeringPoints}),
              _view.styles.statusStyle);
    // The next level, straight away, once this win has opened it.
    if (run.success && _view.panels.nextLevelOpen &&
        gui.Button({x + 366.0f * s, pointsY - 6.0f * s, 170.0f * s, 44.0f * s}, "下一关  ▶",
                   _view.styles.launchStyle))
        _press.Set(EditorCommand::GoToNextLevel);
}

bool EditorHud::AdviceButtonShown(bool starsToWin) const {
    const EditorAdvice& advice = _view.advice;
    return advice.Suggestion() != nullptr ||
           (starsToWin && !advice.Searching() && advice.AdviceLine().empty());
}

float EditorHud::AdviceLinesHeight(float scale, bool starsToWin) const {
    float lines = 0.0f;
    if (!_view.advice.CardLine().empty())
        lines += AdviceLineHeight;
    if (!_view.advice.AdviceLine().empty())
        lines += AdviceLineHeight;
    if (AdviceButtonShown(starsToWin))
        lines += AdviceButtonHeight + 8.0f;
    return lines * scale;
}

float EditorHud::DrawAdviceLines(float x, float y, float scale, bool starsToWin) {
    const EditorAdvice& advice = _view.advice;
    const float top = y;
    if (const std::string line = advice.CardLine(); !line.empty()) {
        _gui.Label({x, y, 512.0f * scale, 28.0f * scale}, line, _view.styles.dangerStyle);
        y += AdviceLineHeight * scale;
    }
    if (const std::string line = advice.AdviceLine(); !line.empty()) {
        _gui.Label({x, y, 512.0f * scale, 28.0f * scale}, line, _view.styles.bodyStyle);
        y += AdviceLineHeight * scale;
    }
    if (!AdviceButtonShown(starsToWin))
        return y - top;
    const Rect button{x, y, 220.0f * scale, AdviceButtonHeight * scale};
    if (advice.Suggestion() != nullptr) {
        if (_gui.Button(button, "采用这个改动", _view.styles.launchStyle))
            _press.Set(EditorCommand::ApplyAdvice);
    } else if (_gui.Button(button, "试试拿更多星", _view.styles.utilityStyle)) {
        // After a finish the search waits to be asked: the car already works.
        _press.Set(EditorCommand::RequestAdvice);
    }
    y += (AdviceButtonHeight + 8.0f) * scale;
    return y - top;
}

void EditorHud::WorldLabel(Vec2 world, std::string_view text, const host::GuiStyle& style, float width,
                           float height) {
    const host::Camera* camera = _view.camera.Get();
    if (camera == nullptr)
        return;
    const Vec2 p = camera->WorldToScreen(world);
    _gui.Label({p.x - width / 2.0f, _layout->ScreenHeight() - p.y - height / 2.0f, width, height}, text,
               style);
}

void EditorHud::StatusLine(float x, float y, float width, float scale, bool ok, std::string_view label,
                           std::string_view value) {
    _gui.Label({x, y, width, 24.0f * scale}, Format("{0}  {1}     {2}", {ok ? "●" : "!", label, value}),
               ok ? _view.styles.statusStyle : _view.styles.dangerStyle);
}

void EditorHud::DrawStep(float x, float y, float width, float scale, std::string_view text, bool done) {
    // A chip is only paint: where it lies over a top-bar button, the button still takes the press.
    _gui.Box({x, y, width, 34.0f * scale}, done ? Format("✓  {0}", {text}) : std::string(text),
             done ? _view.styles.stepDoneStyle : _view.styles.stepStyle, host::BoxPresses::PassThrough);
}

} // namespace game
