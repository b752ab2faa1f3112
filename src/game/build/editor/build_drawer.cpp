// The build drawer: the dock row with the drawer switch, the material line and the launch control, and
// the open drawer "车辆改造舱" with the assist switch, the part rows, the tool and utility buttons, the
// share and import buttons and the advice row.
#include "game/build/editor/build_drawer.hpp"

#include "game/build/advice/editor_advice.hpp"
#include "game/build/editor/design_session.hpp"
#include "game/build/editor/frame_tool.hpp"
#include "game/build/editor/s1_build_editor_controller.hpp"
#include "game/domain/text_format.hpp"
#include "host/gui/gui.hpp"
#include "host/scene/game_object.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

/// The switch's rounded track and knob are drawn in slices that meet at half their height: on whole pixels
/// with an even height the slices meet exactly, where a fraction of a pixel would show a seam.
Rect OnWholePixels(Rect r) {
    return {std::round(r.x), std::round(r.y), std::round(r.width), 2.0f * std::round(r.height / 2.0f)};
}

/// Everything in the open drawer but its four part rows, before scaling: the heading, the assist switch,
/// the tool, utility and share rows and the advice row at its least.
constexpr float DrawerFixedHeight = 322.0f;
/// The advice row's tallest, before scaling: a tall screen gives it room, not bulk.
constexpr float AdviceRowMaxHeight = 96.0f;

} // namespace

BuildDrawer::BuildDrawer(host::Gui& gui, const EditorView& view) : _gui(gui), _view(view) {}

EditorPress BuildDrawer::Draw(Rect safe, float drawerY, const EditorLayout& layout) {
    DrawDrawer(safe, drawerY, layout.Scale(), layout.ScreenHeight());
    return _press;
}

void BuildDrawer::DrawDrawer(Rect safe, float drawerY, float scale, float screenHeight) {
    host::Gui& gui = _gui;
    const float s = scale;
    const float L = safe.x;
    const float W = safe.width;
    const float T = screenHeight - (safe.y + safe.height);
    const float D = drawerY;

    // The dock row, drawn whether the drawer is open or not.
    {
        const DesignReadout& r = _view.session.Readout();
        const float cost = r.metrics.Cost();
        const bool overBudget = cost > _view.session.Rules().budget + BuildRules::BudgetTolerance;
        const bool overLimit = r.beams > _view.session.Rules().maxBeams ||
                               r.nodes > _view.session.Rules().maxNodes ||
                               r.wheels > _view.session.Rules().maxWheels || overBudget ||
                               r.engines > _view.session.Rules().maxEngines;

        const Rect drawerSwitch{L + 22.0f * s, D + 14.0f * s, 250.0f * s, 54.0f * s};
        if (_view.panels.drawerExpanded
                ? gui.Button(drawerSwitch, "关闭车辆改造舱  →", _view.styles.toolSelectedStyle)
                : gui.Button(drawerSwitch, "打开车辆改造舱  ←", _view.styles.quietDrawerStyle))
            _press.Set(EditorCommand::ToggleDrawer);

        if (!overLimit) {
            gui.Label({L + 292.0f * s, D + 16.0f * s, W - 570.0f * s, 48.0f * s},
                      Format("材料  ·  梁 {0}/{1}   节点 {2}/{3}   轮胎 {4}/{5}   发动机 {6}/{7}",
                             {r.beams, _view.session.Rules().maxBeams, r.nodes,
                              _view.session.Rules().maxNodes, r.wheels, _view.session.Rules().maxWheels,
                              r.engines, _view.session.Rules().maxEngines}),
                      _view.styles.materialStyle);
        } else {
            gui.Box({L + 292.0f * s, D + 23.0f * s, 32.0f * s, 32.0f * s}, "!", _view.styles.dangerBadgeStyle,
                    host::BoxPresses::PassThrough);
            gui.Label({L + 334.0f * s, D + 16.0f * s, W - 612.0f * s, 48.0f * s},
                      overBudget
                          ? Format("材料超出  {0:F1} C  ·  当前 {1:F1}/{2:F0} C",
                                   {cost - _view.session.Rules().budget, cost, _view.session.Rules().budget})
                          : std::string("材料数量超过关卡上限"),
                      _view.styles.dangerStyle);
        }
        DrawLaunchButton({L + W - 242.0f * s, D + 14.0f * s, 220.0f * s, 54.0f * s});
    }
    if (!_view.panels.drawerExpanded)
        return;

    // The panel reaches from under the top bar down to the dock.
    const float px = L + W - EditorLayout::DrawerWidth * s;
    const float py = T + EditorLayout::TopBarHeight * s;
    const float ph = D - py;
    const float cx = px + 20.0f * s;
    const float contentWidth = 350.0f * s;

    gui.Box({px, py, EditorLayout::DrawerWidth * s, ph}, _view.styles.dockStyle);
    gui.Box({px, py, 5.0f * s, ph}, _view.styles.railStyle, host::BoxPresses::PassThrough);
    gui.Label({cx, py + 14.0f * s, 230.0f * s, 38.0f * s}, "车辆改造舱", _view.styles.titleStyle);
    if (gui.Button({px + 278.0f * s, py + 12.0f * s, 92.0f * s, 38.0f * s}, "收起  →",
                   _view.styles.quietDrawerStyle))
        _press.Set(EditorCommand::CollapseDrawer);
    gui.Label({cx, py + 52.0f * s, contentWidth, 24.0f * s}, "选择模块，在左侧大画布中安装与调整",
              _view.styles.materialStyle);
    DrawSmartAssistToggle({cx, py + 82.0f * s, contentWidth, 40.0f * s}, s);

    // The rows share what the panel has left; a short screen keeps them usable, a tall one not bloated.
    const float rh = std::clamp((ph - DrawerFixedHeight * s) / 4.0f, 50.0f * s, 78.0f * s);
    const float step = rh + 7.0f * s;
    float y = py + 132.0f * s;
    {
        const DesignReadout& r = _view.session.Readout();
        const std::string frame =
            Format("梁 {0}/{1}  ·  {2:F0} C/m",
                   {r.beams, _view.session.Rules().maxBeams, _view.session.Config().beamCostPerUnit});
        const std::string small =
            Format("已装 {0}  ·  轻巧  ·  {1:F0} C", {r.smallWheels, _view.session.Config().smallWheelCost});
        const std::string large = Format("已装 {0}  ·  越障强  ·  {1:F0} C",
                                         {r.largeWheels, _view.session.Config().largeWheelCost});
        const std::string engine =
            Format("已装 {0}/{1}  ·  动力 {2:F0}",
                   {r.engines, _view.session.Rules().maxEngines, _view.session.Config().engineMaxPower});
        PartDrawerRow(cx, y, contentWidth, rh, s, "车架模块", frame, BuildTool::Frame,
                      _view.styles.framePartIcon.get());
        y += step;
        PartDrawerRow(cx, y, contentWidth, rh, s, "小型轮组", small, BuildTool::SmallWheel,
                      _view.styles.smallWheelPartIcon.get());
        y += step;
        PartDrawerRow(cx, y, contentWidth, rh, s, "大型轮组", large, BuildTool::LargeWheel,
                      _view.styles.largeWheelPartIcon.get());
        y += step;
        PartDrawerRow(cx, y, contentWidth, rh, s, "动力模块", engine, BuildTool::Engine,
                      _view.styles.enginePartIcon.get());
    }

    const float toolY = y + rh + 12.0f * s;
    const float toolWidth = (contentWidth - 8.0f * s) / 2.0f;
    float x = cx;
    ToolButton(x, toolY, toolWidth, 48.0f * s, s, "移动部件", BuildTool::Move);
    ToolButton(x, toolY, toolWidth, 48.0f * s, s, "删除部件", BuildTool::Delete);

    const float utilityY = toolY + 58.0f * s;
    const float utilityWidth = (EditorLayout::DrawerWidth * s - 49.0f * s) / 4.0f;
    const float utilityStep = utilityWidth + 3.0f * s;
    auto utility = [&](int index, std::string_view text) {
        return gui.Button({cx + static_cast<float>(index) * utilityStep, utilityY, utilityWidth, 42.0f * s},
                          text, _view.styles.utilityStyle);
    };
    if (utility(0, "撤销"))
        _press.Set(EditorCommand::Undo);
    if (utility(1, "重做"))
        _press.Set(EditorCommand::Redo);
    if (utility(2, "示例车"))
        _press.Set(EditorCommand::LoadExampleCar);
    if (utility(3, "清空"))
        _press.Set(EditorCommand::Clear);

    // Sharing sits on a row of its own under the edits. Below it, tested advice takes what the panel has
    // left; where nothing is left (a short screen) its button joins the share row and its progress shows
    // on the button alone.
    const float shareY = utilityY + 50.0f * s;
    const float adviceY = shareY + 46.0f * s;
    const float adviceHeight = std::min(py + ph - adviceY - 4.0f * s, AdviceRowMaxHeight * s);
    const bool adviceRow = adviceHeight >= 40.0f * s;
    const float shareWidth = adviceRow ? 2.0f * utilityWidth + 3.0f * s : utilityWidth;
    const float shareStep = shareWidth + 3.0f * s;
    if (gui.Button({cx, shareY, shareWidth, 42.0f * s}, "分享", _view.styles.utilityStyle))
        _press.Set(EditorCommand::ShareDesign);
    if (gui.Button({cx + shareStep, shareY, shareWidth, 42.0f * s}, "导入", _view.styles.utilityStyle))
        _press.Set(EditorCommand::ImportDesign);
    if (adviceRow)
        DrawAdviceRow({cx, adviceY, contentWidth, adviceHeight}, s);
    else
        DrawAdviceButton({cx + 2.0f * shareStep, shareY, contentWidth - 2.0f * shareStep, 42.0f * s}, true);
}

void BuildDrawer::DrawAdviceRow(Rect rect, float scale) {
    host::Gui& gui = _gui;
    const float s = scale;
    const EditorAdvice& advice = _view.advice;
    const float buttonWidth = 96.0f * s;
    const Rect card{rect.x, rect.y, rect.width - buttonWidth - 6.0f * s, rect.height};
    const Rect button{rect.x + rect.width - buttonWidth, rect.y, buttonWidth, rect.height};
    gui.Box(card, _view.styles.partCardStyle, host::BoxPresses::PassThrough);
    gui.Box({card.x, card.y, 5.0f * s, card.height}, _view.styles.railStyle, host::BoxPresses::PassThrough);
    const std::string progress = advice.AdviceLine();
    gui.Label({card.x + 12.0f * s, card.y + 3.0f * s, card.width - 18.0f * s, card.height - 6.0f * s},
              progress.empty() ? std::string("在测试跑道上试几种小改动，找更快或更省的方案") : progress,
              _view.styles.adviceStyle);
    DrawAdviceButton(button, false);
}

void BuildDrawer::DrawAdviceButton(Rect button, bool compact) {
    host::Gui& gui = _gui;
    const EditorAdvice& advice = _view.advice;
    if (advice.Suggestion() != nullptr) {
        if (gui.Button(button, "采用改动", _view.styles.launchStyle))
            _press.Set(EditorCommand::ApplyAdvice);
    } else if (advice.Searching()) {
        // Without the row's card the button itself tells how far the search has come.
        gui.Box(button, compact ? "试验中 " + advice.SearchCount() : std::string("试验中…"),
                _view.styles.disabledLaunchStyle);
    } else if (!advice.AdviceLine().empty()) {
        // The same design would give the same runs: asking again waits for a change.
        gui.Box(button, "已试过", _view.styles.disabledLaunchStyle);
    } else if (gui.Button(button, "试验小改动", _view.styles.utilityStyle)) {
        _press.Set(EditorCommand::RequestAdvice);
    }
}

void BuildDrawer::PartDrawerRow(float x, float y, float width, float height, float scale,
                                std::string_view title, std::string_view detail, BuildTool tool,
                                const host::Texture2D* icon) {
    host::Gui& gui = _gui;
    const float s = scale;
    if (gui.Button({x, y, width, height}, "",
                   tool == _view.panels.tool ? _view.styles.partCardSelectedStyle
                                             : _view.styles.partCardStyle)) {
        _press.Set(EditorCommand::SelectPart, tool);
    }
    if (gui.LastButtonHeld())
        _press.heldRow = tool;
    gui.DrawTexture({x + 10.0f * s, y + 8.0f * s, 48.0f * s, height - 16.0f * s}, icon,
                    host::ScaleMode::ScaleToFit);
    gui.Label({x + 70.0f * s, y + 7.0f * s, width - 82.0f * s, 28.0f * s}, title,
              _view.styles.partTitleStyle);
    // Rows squeezed below 54 px (before scaling) lift the detail line, so its glyphs keep their height.
    const float lift = std::max(54.0f * s - height, 0.0f);
    gui.Label({x + 70.0f * s, y + 34.0f * s - lift, width - 82.0f * s, height - 38.0f * s + lift}, detail,
              _view.styles.partDataStyle);
    gui.Box({x, y, 5.0f * s, height}, _view.styles.railStyle, host::BoxPresses::PassThrough);
}

void BuildDrawer::ToolButton(float& x, float y, float width, float height, float scale,
                             std::string_view label, BuildTool tool) {
    if (_gui.Button({x, y, width, height}, label,
                    tool == _view.panels.tool ? _view.styles.toolSelectedStyle : _view.styles.toolStyle)) {
        _press.Set(EditorCommand::SelectTool, tool);
    }
    if (_gui.LastButtonHeld())
        _press.heldRow = tool;
    x += width + 8.0f * scale;
}

void BuildDrawer::DrawSmartAssistToggle(Rect rect, float scale) {
    host::Gui& gui = _gui;
    const float s = scale;
    const host::BoxPresses paint = host::BoxPresses::PassThrough;
    gui.Box(rect, _view.styles.partCardStyle, paint);
    gui.Label({rect.x + 14.0f * s, rect.y + 2.0f * s, 150.0f * s, 22.0f * s}, "智能校正",
              _view.styles.partTitleStyle);
    gui.Label({rect.x + 14.0f * s, rect.y + 20.0f * s, 210.0f * s, 18.0f * s}, "角度 15°  ·  长度 0.25m",
              _view.styles.partDataStyle);
    const float tx = rect.x + rect.width - 68.0f * s;
    gui.Box(OnWholePixels({tx, rect.y + 7.0f * s, 54.0f * s, 26.0f * s}),
            _view.frame.SmartAssist() ? _view.styles.toggleOnStyle : _view.styles.toggleOffStyle, paint);
    gui.Box(OnWholePixels({_view.frame.SmartAssist() ? tx + 30.0f * s : tx + 2.0f * s, rect.y + 9.0f * s,
                           22.0f * s, 22.0f * s}),
            _view.styles.toggleKnobStyle, paint);
    // The whole card is the switch; the button over it draws nothing.
    if (gui.Button(rect, "", gui.Skin().none))
        _press.Set(EditorCommand::ToggleSmartAssist);
}

void BuildDrawer::DrawLaunchButton(Rect rect) {
    host::Gui& gui = _gui;
    if (!_view.session.Readout().problems.empty()) {
        gui.Box(rect, "还不能发车\n" + NextRequirement(_view.session.Readout()),
                _view.styles.disabledLaunchStyle);
        return;
    }
    if (gui.Button(rect, "发车测试  ▶", _view.styles.launchStyle))
        _press.Set(EditorCommand::Launch);
}

std::string BuildDrawer::NextRequirement(const DesignReadout& r) {
    if (r.beams == 0)
        return "先画一根车架";
    if (r.wheels < 2)
        return Format("还需 {0} 个轮胎", {2 - r.wheels});
    if (r.engines == 0)
        return "还需 1 个发动机";
    if (!r.problems.empty())
        return r.problems.front();
    return "检查车辆";
}

std::string_view BuildDrawer::ToolInstruction(BuildTool tool, bool smartFrameAssist) {
    switch (tool) {
    case BuildTool::Frame:
        return smartFrameAssist ? "智能校正：一次拖出一根直梁，角度 15°、长度 0.25m 吸附，端点优先连接"
                                : "自由绘制：沿手势生成多段车架，端点对齐 0.25m 网格";
    case BuildTool::SmallWheel:
        return "拖到车架接口；出现蓝色连接线和“松手安装”时松手";
    case BuildTool::LargeWheel:
        return "大型轮组更重，但越障能力更强";
    case BuildTool::Engine:
        return "拖到车架接口；动力箭头显示车辆前进方向";
    case BuildTool::Move:
        return "拖动轮胎、发动机或蓝色车架端点进行调整";
    case BuildTool::Delete:
        return "点击要删除的轮胎、发动机或车架梁";
    case BuildTool::View:
        return "拖动画布；滚轮或双指缩放";
    }
    return {};
}

} // namespace game
