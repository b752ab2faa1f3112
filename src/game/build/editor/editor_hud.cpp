// The editor's HUD, drawn anew in every GUI pass: the top bar with the level, budget, message and progress
// lines, the reward toast, the labels beside the pointer, the concept, onboarding and check cards, and the
// dock with the build drawer or the test run's controls and result card.
#include "game/build/editor/s1_build_editor_controller.hpp"
#include "game/domain/blueprint_metrics_calculator.hpp"
#include "game/domain/text_format.hpp"
#include "game/flow/s2_progress.hpp"
#include "host/gui/gui.hpp"
#include "host/render/camera.hpp"
#include "host/scene/game_object.hpp"

#include <algorithm>

namespace game {

namespace {

/// Safe-area widths (before scaling) from which the top bar has room for the three build steps.
constexpr float StepsMinimumWidth = 1550.0f;
/// Where the steps may begin at the least (before scaling): clear of the assembly-view button's right edge.
constexpr float StepsLeftmost = 660.0f;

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

host::Gui& S1BuildEditorController::ActiveGui() const {
    return *Host().gui;
}

void S1BuildEditorController::EnsureStyles() {
    _styles.EnsureStyles(GuiScale(Layout().Scale()), ActiveGui().Skin());
}

const DesignReadout& S1BuildEditorController::Readout() {
    // The GUI runs several passes a frame and the design changes only through the history, which drops
    // this on every change: worked out once per design.
    if (!_readout)
        _readout = DesignReadout::Of(_history->Current(), config, rules);
    return *_readout;
}

void S1BuildEditorController::OnGui() {
    EnsureStyles();
    host::Gui& gui = ActiveGui();
    const EditorLayout layout = Layout();
    const float s = layout.Scale();

    DrawTopBar(layout);
    DrawFloatingLabels(s);
    if (!_simulating) {
        DrawConceptCard(layout);
        DrawOnboardingCard(layout);
        DrawCheckPanel(layout);
    }

    const Rect dock = layout.Dock(_simulating);
    gui.Box(dock, _styles.dockStyle);
    if (_simulating)
        DrawTestRunDock(layout, dock.y);
    else
        DrawBuildDrawer(layout.SafeArea(), dock.y, s);
    // The toast is news of the moment: on narrow screens it reaches over the concept card and the open
    // drawer, so it is drawn over them (it takes no press, so nothing beneath loses one).
    if (_rewardToastTime > 0.0f)
        gui.Label({layout.Left() + layout.Width() / 2.0f - 180.0f * s, layout.Top() + 114.0f * s, 360.0f * s,
                   34.0f * s},
                  _rewardToastText, _styles.rewardStyle);
    // Last of all, so it covers everything and nothing beneath it takes a press.
    if (!_simulating && _awaitingInheritanceChoice)
        DrawInheritancePrompt(layout.SafeArea(), layout.Top(), s);
    if (layout.Upright())
        DrawTurnThePhoneCard(layout);
}

void S1BuildEditorController::DrawTurnThePhoneCard(const EditorLayout& layout) {
    host::Gui& gui = ActiveGui();
    const float s = layout.Scale();
    // Everything under the top bar waits, so "← 选关" still leads out.
    const float top = layout.Top() + EditorLayout::TopBarHeight * s;
    gui.Box({layout.Left(), top, layout.Width(), layout.Bottom() - top}, _styles.topPanel);
    const float w = std::min(620.0f * s, layout.Width() - 48.0f * s);
    const float x = layout.Left() + (layout.Width() - w) / 2.0f;
    const float y = top + (layout.Bottom() - top) / 2.0f - 110.0f * s;
    gui.Box({x, y, w, 220.0f * s}, _styles.onboardingStyle);
    gui.Label({x + 34.0f * s, y + 32.0f * s, w - 68.0f * s, 42.0f * s}, TurnThePhoneTitle,
              _styles.onboardingTitleStyle);
    host::GuiStyle body = _styles.bodyStyle;
    body.wordWrap = true;
    body.name = "bodyStyle.wrap";
    gui.Label({x + 34.0f * s, y + 92.0f * s, w - 68.0f * s, 96.0f * s}, TurnThePhoneText, body);
}

void S1BuildEditorController::DrawTopBar(const EditorLayout& layout) {
    host::Gui& gui = ActiveGui();
    const float s = layout.Scale();
    const float L = layout.Left();
    const float W = layout.Width();
    const float T = layout.Top();

    gui.Box(layout.TopBar(), _styles.topPanel);
    if (gui.Button({L + 18.0f * s, T + 12.0f * s, 124.0f * s, 48.0f * s}, "← 选关", _styles.utilityStyle))
        ReturnToLevels();
    gui.Label({L + 160.0f * s, T + 12.0f * s, 250.0f * s, 48.0f * s},
              Format("{0:00}  {1}", {_level.id, _level.title}), _styles.titleStyle);

    if (!_simulating) {
        if (gui.Button({L + 420.0f * s, T + 12.0f * s, 112.0f * s, 48.0f * s}, "全览关卡",
                       _styles.utilityStyle))
            FitLevelOverview();
        if (gui.Button({L + 540.0f * s, T + 12.0f * s, 112.0f * s, 48.0f * s}, "装配视角",
                       _levelOverview ? _styles.toolStyle : _styles.toolSelectedStyle)) {
            ResetEditorCamera();
            _tool = BuildTool::Frame;
            _message = "已返回装配区：可从现有端点继续绘制车架";
        }
    }

    const DesignReadout& readout = Readout();
    if (W / s >= StepsMinimumWidth) {
        // Centred in the bar, but never over the view buttons: centred, they would cover them on safe
        // areas narrower than 1784 · s.
        const float x0 = std::max(L + W / 2.0f - 240.0f * s, L + StepsLeftmost * s);
        const float y = T + 12.0f * s;
        DrawStep(x0, y, 132.0f * s, s, "1  画车架", readout.beams >= 1);
        DrawStep(x0 + 140.0f * s, y, 132.0f * s, s, "2  装轮胎", readout.wheels >= 2);
        DrawStep(x0 + 280.0f * s, y, 132.0f * s, s,
                 Format("3  发动机 {0}/{1}", {readout.engines, rules.maxEngines}), readout.engines >= 1);
    }

    const float cost = readout.metrics.Cost();
    gui.Label({L + W - 590.0f * s, T + 18.0f * s, 560.0f * s, 34.0f * s},
              Format("预算  {0:F1} / {1:F0}     重量  {2:F1}     动力  {3:F0}",
                     {cost, rules.budget, readout.metrics.Mass(), readout.metrics.Power()}),
              cost > rules.budget ? _styles.dangerMetaStyle : _styles.metaStyle);
    gui.Label({L + 24.0f * s, T + 66.0f * s, W - 48.0f * s, 24.0f * s}, _message, _styles.messageStyle);
    // 20 rather than 18 high: a line of its font needs a little more, or small scales clip its tops.
    gui.Label({L + 160.0f * s, T + 90.0f * s, std::min(920.0f * s, W - 184.0f * s), 20.0f * s},
              BuildMilestoneSummary(), _styles.statusStyle);
}

void S1BuildEditorController::DrawFloatingLabels(float s) {
    if (_partDragging) {
        const Vec2 anchor = _snapLabelWorld + Vec2{0.0f, 0.45f};
        if (_snapValid)
            WorldLabel(anchor, "松手安装", _styles.floatingStyle, 150.0f * s, 34.0f * s);
        else if (!_ghostReason.empty())
            // Its card sits a little higher than the text alone did, so it does not cover the ghost.
            WorldLabel(anchor + Vec2{0.0f, 0.3f}, _ghostReason, _styles.dangerTagStyle, 260.0f * s,
                       42.0f * s);
    }
    if (_drawWorld.size() >= 2) {
        const std::string text = _smartFrameAssist
                                     ? Format("{0:F2} m  ·  {1:F0}°  ·  智能校正", {_drawLength, _drawAngle})
                                     : Format("{0:F2} m  ·  对齐 0.25 m 网格", {_drawLength});
        WorldLabel(_drawLabelWorld + Vec2{0.0f, 0.35f}, text, _styles.floatingStyle, 260.0f * s, 32.0f * s);
    }
}

void S1BuildEditorController::DrawConceptCard(const EditorLayout& layout) {
    const std::string_view line = ConceptLine(_level.id);
    if (_drawerExpanded || line.empty())
        return;
    host::Gui& gui = ActiveGui();
    const float s = layout.Scale();
    const float L = layout.Left();
    const float top = layout.Top() + 128.0f * s;
    gui.Box({L + 24.0f * s, top, 510.0f * s, 72.0f * s}, _styles.onboardingStyle);
    gui.Label({L + 38.0f * s, top + 8.0f * s, 482.0f * s, 24.0f * s}, "本关只练三个概念",
              _styles.onboardingTitleStyle);
    gui.Label({L + 38.0f * s, top + 37.0f * s, 482.0f * s, 24.0f * s}, line, _styles.bodyStyle);
}

void S1BuildEditorController::DrawOnboardingCard(const EditorLayout& layout) {
    if (!_showBuildOnboarding || !_history->Current().beams.empty())
        return;
    host::Gui& gui = ActiveGui();
    const float s = layout.Scale();
    const float L = layout.Left();
    // The card centres in the canvas the drawer leaves free.
    const float right = L + layout.Width() - (_drawerExpanded ? EditorLayout::DrawerWidth * s : 0.0f);
    const float x = (L + right - 590.0f * s) / 2.0f;
    const float y = layout.Top() + 168.0f * s;
    gui.Box({x, y, 590.0f * s, 162.0f * s}, _styles.onboardingStyle);
    gui.Label({x + 28.0f * s, y + 20.0f * s, 534.0f * s, 34.0f * s}, "先造一个能动起来的车",
              _styles.onboardingTitleStyle);
    gui.Label({x + 28.0f * s, y + 58.0f * s, 534.0f * s, 30.0f * s},
              "拖动画一根车架，再把两个轮胎和至少一个发动机拖到车架上。", _styles.bodyStyle);
    if (gui.Button({x + 28.0f * s, y + 106.0f * s, 210.0f * s, 40.0f * s}, "载入示例车", _styles.launchStyle))
        LoadExampleCar();
    if (gui.Button({x + 250.0f * s, y + 106.0f * s, 238.0f * s, 40.0f * s}, "开始自由绘制",
                   _styles.toolSelectedStyle)) {
        _showBuildOnboarding = false;
        _showExampleGuide = false;
        _tool = BuildTool::Frame;
        _message = "左侧幕布均可绘制：先拖出第一根车架";
        RefreshView();
    }
    if (gui.Button({x + 536.0f * s, y + 12.0f * s, 36.0f * s, 32.0f * s}, "×", _styles.quietDrawerStyle)) {
        _showBuildOnboarding = false;
        _showExampleGuide = false;
        if (host::GameObject* guide = _exampleGuide.Get())
            guide->SetActive(false);
        _message = "提示已关闭：左侧幕布均可绘制造车";
    }
}

void S1BuildEditorController::DrawCheckPanel(const EditorLayout& layout) {
    const DesignReadout& r = Readout();
    if (r.beams == 0)
        return;
    host::Gui& gui = ActiveGui();
    const float s = layout.Scale();
    // Beside the open drawer rather than under it.
    const float x = layout.Left() + layout.Width() - 270.0f * s -
                    (_drawerExpanded ? EditorLayout::DrawerWidth * s : 0.0f);
    // Beside the open drawer it sits under the reward toast's line, which would cover its title.
    const float y = layout.Top() + (_drawerExpanded ? 156.0f : 134.0f) * s;
    gui.Box({x, y, 240.0f * s, 130.0f * s}, _styles.onboardingStyle);
    gui.Label({x + 16.0f * s, y + 10.0f * s, 208.0f * s, 25.0f * s}, "发车检查",
              _styles.onboardingTitleStyle);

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
    const bool overBudget = r.metrics.Cost() > rules.budget;
    if (r.unmountedEngines > 0)
        StatusLine(lineX, y + 96.0f * s, lineWidth, s, false, "动力 / 预算",
                   Format("{0} 个无效", {r.unmountedEngines}));
    else
        StatusLine(lineX, y + 96.0f * s, lineWidth, s, !overBudget, "动力 / 预算",
                   overBudget ? "超出预算" : "正常");
}

void S1BuildEditorController::DrawTestRunDock(const EditorLayout& layout, float dockTop) {
    host::Gui& gui = ActiveGui();
    const float s = layout.Scale();
    const float L = layout.Left();
    const float W = layout.Width();
    const float D = dockTop;

    std::string_view status = "车辆正在自动行驶";
    if (_simulationFinished)
        status = _simulationSuccess ? "测试通过" : "测试失败";
    else if (_paused)
        status = "测试已暂停";
    gui.Label({L + 30.0f * s, D + 25.0f * s, 420.0f * s, 42.0f * s}, status, _styles.titleStyle);
    gui.Label({L + 30.0f * s, D + 68.0f * s, std::min(1040.0f * s, W - 60.0f * s), 30.0f * s}, RunLine(),
              _styles.messageStyle);

    const float y = D + 112.0f * s;
    const float h = 48.0f * s;
    // A finished run has nothing to pause or continue: the button goes, the others keep their places.
    if (!_simulationFinished &&
        gui.Button({L + 30.0f * s, y, 150.0f * s, h}, _paused ? "继续测试" : "暂停", _styles.utilityStyle))
        TogglePause();
    if (gui.Button({L + 194.0f * s, y, 150.0f * s, h}, "重新开始", _styles.utilityStyle))
        RestartSimulation();
    std::string_view back = "返回修改";
    if (_simulationFinished)
        back = _simulationSuccess ? "返回选关" : "回到失败前设计";
    // Read before the press: the restart above may have cleared the result within this pass.
    const bool leaveForLevels = _simulationFinished && _simulationSuccess;
    if (gui.Button({L + 358.0f * s, y, 210.0f * s, h}, back, _styles.launchStyle)) {
        if (leaveForLevels)
            ReturnToLevels();
        else
            EditAgain();
    }
    if (_simulating && _simulationFinished)
        DrawResultCard(layout);
}

std::string S1BuildEditorController::RunLine() const {
    const int checkpoints = static_cast<int>(_level.checkpointXs.size());
    std::string line = Format("用时 {0:F1} 秒", {_simulationElapsed});
    // A result that names its checkpoint already says how far the car came.
    if (_simulationResult.find("检查点") == std::string::npos)
        line += Format("  ·  检查点 {0}/{1}", {_checkpointIndex, checkpoints});
    line += Format("  ·  本次奖励 +{0}", {_runRewardPoints});
    if (!_simulationResult.empty())
        line += "  ·  " + _simulationResult;
    return line;
}

void S1BuildEditorController::DrawResultCard(const EditorLayout& layout) {
    host::Gui& gui = ActiveGui();
    const float s = layout.Scale();
    const float x = layout.Left() + layout.Width() / 2.0f - 280.0f * s;
    const float y = layout.Top() + 180.0f * s;
    // A win also shows what each star asked for and whether the run met it.
    const float starRows = _simulationSuccess ? 3.0f : 0.0f;
    const float pointsY = y + 86.0f * s + starRows * 26.0f * s;
    gui.Box({x, y, 560.0f * s, 146.0f * s + starRows * 26.0f * s}, _styles.onboardingStyle);
    std::string title = "找到一个需要调整的问题";
    if (_simulationSuccess) {
        title = "结构验证通过  ";
        for (std::int32_t i = 0; i < _earnedStars; ++i)
            title += "★";
    }
    gui.Label({x + 24.0f * s, y + 14.0f * s, 512.0f * s, 34.0f * s}, title, _styles.onboardingTitleStyle);
    gui.Label({x + 24.0f * s, y + 52.0f * s, 512.0f * s, 28.0f * s}, _simulationResult, _styles.bodyStyle);
    if (_simulationSuccess) {
        const float cost =
            _launchBlueprint
                ? BlueprintMetricsCalculator::Calculate(_launchBlueprint->ToRuntime(), config).Cost()
                : 0.0f;
        const bool inTime = _simulationElapsed <= _level.targetTime;
        const bool cheap = cost <= _level.threeStarCost;
        const std::string rows[3] = {
            "✓  ★ 到达终点",
            Format(inTime ? "✓  ★ 用时 {0:F1} 秒，目标 {1:F0} 秒内"
                          : "✗  ☆ 用时 {0:F1} 秒，超过目标 {1:F0} 秒",
                   {_simulationElapsed, _level.targetTime}),
            Format(cheap ? "✓  ★ 成本 {0:F1} C，三星成本 ≤ {1:F0} C"
                         : "✗  ☆ 成本 {0:F1} C，超过三星成本 {1:F0} C",
                   {cost, _level.threeStarCost}),
        };
        const bool met[3] = {true, inTime, cheap};
        for (int i = 0; i < 3; ++i)
            gui.Label(
                {x + 24.0f * s, y + 84.0f * s + static_cast<float>(i) * 26.0f * s, 512.0f * s, 24.0f * s},
                rows[i], met[i] ? _styles.statusStyle : _styles.dangerStyle);
    }
    gui.Label({x + 24.0f * s, pointsY, 330.0f * s, 28.0f * s},
              Format("建造 +{0}  ·  驾驶 +{1}  ·  总工程分 {2}",
                     {_constructionRewardPoints, _runRewardPoints, _engineeringPoints}),
              _styles.statusStyle);
    // The next level, straight away, once this win has opened it.
    const std::int32_t next = _level.id + 1;
    if (_simulationSuccess && next <= 4 && S2Progress::HighestUnlocked() >= next &&
        gui.Button({x + 366.0f * s, pointsY - 6.0f * s, 170.0f * s, 44.0f * s}, "下一关  ▶",
                   _styles.launchStyle))
        GoToNextLevel();
}

void S1BuildEditorController::WorldLabel(Vec2 world, std::string_view text, const host::GuiStyle& style,
                                         float width, float height) {
    const host::Camera* camera = _camera.Get();
    if (camera == nullptr)
        return;
    const Vec2 p = camera->WorldToScreen(world);
    ActiveGui().Label({p.x - width / 2.0f, ScreenHeight() - p.y - height / 2.0f, width, height}, text, style);
}

void S1BuildEditorController::StatusLine(float x, float y, float width, float scale, bool ok,
                                         std::string_view label, std::string_view value) {
    ActiveGui().Label({x, y, width, 24.0f * scale},
                      Format("{0}  {1}     {2}", {ok ? "●" : "!", label, value}),
                      ok ? _styles.statusStyle : _styles.dangerStyle);
}

void S1BuildEditorController::DrawStep(float x, float y, float width, float scale, std::string_view text,
                                       bool done) {
    // A chip is only paint: where it lies over a top-bar button, the button still takes the press.
    ActiveGui().Box({x, y, width, 34.0f * scale}, done ? Format("✓  {0}", {text}) : std::string(text),
                    done ? _styles.stepDoneStyle : _styles.stepStyle, host::BoxPresses::PassThrough);
}

} // namespace game
