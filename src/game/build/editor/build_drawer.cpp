// The build drawer: the dock row with the drawer switch, the material line and the launch control, and
// the open drawer "车辆改造舱" with the assist switch, the part rows, the tool and utility buttons.
#include "game/build/blueprint_operations.hpp"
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

} // namespace

void S1BuildEditorController::DrawBuildDrawer(Rect safe, float drawerY, float scale) {
    host::Gui& gui = ActiveGui();
    const float s = scale;
    const float L = safe.x;
    const float W = safe.width;
    const float T = ScreenHeight() - (safe.y + safe.height);
    const float D = drawerY;

    // The dock row, drawn whether the drawer is open or not.
    {
        const DesignReadout& r = Readout();
        const float cost = r.metrics.Cost();
        const bool overBudget = cost > rules.budget + BuildRules::BudgetTolerance;
        const bool overLimit = r.beams > rules.maxBeams || r.nodes > rules.maxNodes ||
                               r.wheels > rules.maxWheels || overBudget || r.engines > rules.maxEngines;

        const Rect drawerSwitch{L + 22.0f * s, D + 14.0f * s, 250.0f * s, 54.0f * s};
        if (_drawerExpanded ? gui.Button(drawerSwitch, "关闭车辆改造舱  →", _styles.toolSelectedStyle)
                            : gui.Button(drawerSwitch, "打开车辆改造舱  ←", _styles.quietDrawerStyle)) {
            _drawerExpanded = !_drawerExpanded;
            _message = _drawerExpanded ? "车辆改造舱已打开：选择零件后在大画布中安装"
                                       : "车辆改造舱已收起：保留画布观察车辆";
        }

        if (!overLimit) {
            gui.Label({L + 292.0f * s, D + 16.0f * s, W - 570.0f * s, 48.0f * s},
                      Format("材料  ·  梁 {0}/{1}   节点 {2}/{3}   轮胎 {4}/{5}   发动机 {6}/{7}",
                             {r.beams, rules.maxBeams, r.nodes, rules.maxNodes, r.wheels, rules.maxWheels,
                              r.engines, rules.maxEngines}),
                      _styles.materialStyle);
        } else {
            gui.Box({L + 292.0f * s, D + 23.0f * s, 32.0f * s, 32.0f * s}, "!", _styles.dangerBadgeStyle,
                    host::BoxPresses::PassThrough);
            gui.Label({L + 334.0f * s, D + 16.0f * s, W - 612.0f * s, 48.0f * s},
                      overBudget ? Format("材料超出  {0:F1} C  ·  当前 {1:F1}/{2:F0} C",
                                          {cost - rules.budget, cost, rules.budget})
                                 : std::string("材料数量超过关卡上限"),
                      _styles.dangerStyle);
        }
        DrawLaunchButton({L + W - 242.0f * s, D + 14.0f * s, 220.0f * s, 54.0f * s});
    }
    if (!_drawerExpanded)
        return;

    // The panel reaches from under the top bar down to the dock.
    const float px = L + W - EditorLayout::DrawerWidth * s;
    const float py = T + EditorLayout::TopBarHeight * s;
    const float ph = D - py;
    const float cx = px + 20.0f * s;
    const float contentWidth = 350.0f * s;

    gui.Box({px, py, EditorLayout::DrawerWidth * s, ph}, _styles.dockStyle);
    gui.Box({px, py, 5.0f * s, ph}, _styles.railStyle, host::BoxPresses::PassThrough);
    gui.Label({cx, py + 14.0f * s, 230.0f * s, 38.0f * s}, "车辆改造舱", _styles.titleStyle);
    if (gui.Button({px + 278.0f * s, py + 12.0f * s, 92.0f * s, 38.0f * s}, "收起  →",
                   _styles.quietDrawerStyle)) {
        _drawerExpanded = false;
        _message = "车辆改造舱已收起";
    }
    gui.Label({cx, py + 52.0f * s, contentWidth, 24.0f * s}, "选择模块，在左侧大画布中安装与调整",
              _styles.materialStyle);
    DrawSmartAssistToggle({cx, py + 82.0f * s, contentWidth, 40.0f * s}, s);

    // The rows share what the panel has left; a short screen keeps them usable, a tall one not bloated.
    const float rh = std::clamp((ph - 312.0f * s) / 4.0f, 50.0f * s, 78.0f * s);
    const float step = rh + 7.0f * s;
    float y = py + 132.0f * s;
    {
        const DesignReadout& r = Readout();
        const std::string frame =
            Format("梁 {0}/{1}  ·  {2:F0} C/m", {r.beams, rules.maxBeams, config.beamCostPerUnit});
        const std::string small =
            Format("已装 {0}  ·  轻巧  ·  {1:F0} C", {r.smallWheels, config.smallWheelCost});
        const std::string large =
            Format("已装 {0}  ·  越障强  ·  {1:F0} C", {r.largeWheels, config.largeWheelCost});
        const std::string engine =
            Format("已装 {0}/{1}  ·  动力 {2:F0}", {r.engines, rules.maxEngines, config.engineMaxPower});
        PartDrawerRow(cx, y, contentWidth, rh, s, "车架模块", frame, BuildTool::Frame,
                      _styles.framePartIcon.get());
        y += step;
        PartDrawerRow(cx, y, contentWidth, rh, s, "小型轮组", small, BuildTool::SmallWheel,
                      _styles.smallWheelPartIcon.get());
        y += step;
        PartDrawerRow(cx, y, contentWidth, rh, s, "大型轮组", large, BuildTool::LargeWheel,
                      _styles.largeWheelPartIcon.get());
        y += step;
        PartDrawerRow(cx, y, contentWidth, rh, s, "动力模块", engine, BuildTool::Engine,
                      _styles.enginePartIcon.get());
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
                          text, _styles.utilityStyle);
    };
    // Undo and redo say what they did even when there was nothing to take back or bring again.
    if (utility(0, "撤销")) {
        _history->Undo();
        _message = "已撤销";
    }
    if (utility(1, "重做")) {
        _history->Redo();
        _message = "已重做";
    }
    if (utility(2, "示例车"))
        LoadExampleCar();
    if (utility(3, "清空"))
        Execute([](EditableBlueprint& blueprint) { return BlueprintOperations::Clear(blueprint); },
                "已清空：从车架开始", "当前已经是空的");

    // Advice hook: tested advice on demand, where the panel has room for it below the utilities.
    const float adviceY = utilityY + 52.0f * s;
    if (py + ph - adviceY >= 86.0f * s)
        DrawDrawerAdvice({cx, adviceY, contentWidth, 76.0f * s}, s);
}

void S1BuildEditorController::PartDrawerRow(float x, float y, float width, float height, float scale,
                                            std::string_view title, std::string_view detail, BuildTool tool,
                                            const host::Texture2D* icon) {
    host::Gui& gui = ActiveGui();
    const float s = scale;
    if (gui.Button({x, y, width, height}, "",
                   tool == _tool ? _styles.partCardSelectedStyle : _styles.partCardStyle)) {
        _tool = tool;
        if (host::GameObject* ghost = _ghost.Get())
            ghost->SetActive(false);
        HideSnapFeedback();
        _message = ToolInstruction(tool);
    }
    gui.DrawTexture({x + 10.0f * s, y + 8.0f * s, 48.0f * s, height - 16.0f * s}, icon,
                    host::ScaleMode::ScaleToFit);
    gui.Label({x + 70.0f * s, y + 7.0f * s, width - 82.0f * s, 28.0f * s}, title, _styles.partTitleStyle);
    gui.Label({x + 70.0f * s, y + 34.0f * s, width - 82.0f * s, height - 38.0f * s}, detail,
              _styles.partDataStyle);
    gui.Box({x, y, 5.0f * s, height}, _styles.railStyle, host::BoxPresses::PassThrough);
}

void S1BuildEditorController::ToolButton(float& x, float y, float width, float height, float scale,
                                         std::string_view label, BuildTool tool) {
    if (ActiveGui().Button({x, y, width, height}, label,
                           tool == _tool ? _styles.toolSelectedStyle : _styles.toolStyle)) {
        _tool = tool;
        if (host::GameObject* ghost = _ghost.Get())
            ghost->SetActive(false);
        _message = ToolInstruction(tool);
    }
    x += width + 8.0f * scale;
}

void S1BuildEditorController::DrawSmartAssistToggle(Rect rect, float scale) {
    host::Gui& gui = ActiveGui();
    const float s = scale;
    const host::BoxPresses paint = host::BoxPresses::PassThrough;
    gui.Box(rect, _styles.partCardStyle, paint);
    gui.Label({rect.x + 14.0f * s, rect.y + 2.0f * s, 150.0f * s, 22.0f * s}, "智能校正",
              _styles.partTitleStyle);
    gui.Label({rect.x + 14.0f * s, rect.y + 20.0f * s, 210.0f * s, 18.0f * s}, "角度 15°  ·  长度 0.25m",
              _styles.partDataStyle);
    const float tx = rect.x + rect.width - 68.0f * s;
    gui.Box(OnWholePixels({tx, rect.y + 7.0f * s, 54.0f * s, 26.0f * s}),
            _smartFrameAssist ? _styles.toggleOnStyle : _styles.toggleOffStyle, paint);
    gui.Box(OnWholePixels({_smartFrameAssist ? tx + 30.0f * s : tx + 2.0f * s, rect.y + 9.0f * s, 22.0f * s,
                           22.0f * s}),
            _styles.toggleKnobStyle, paint);
    // The whole card is the switch; the button over it draws nothing.
    if (gui.Button(rect, "", gui.Skin().none)) {
        _smartFrameAssist = !_smartFrameAssist;
        _drawWorld.clear();
        UpdatePreview();
        _message = ToolInstruction(BuildTool::Frame);
    }
}

void S1BuildEditorController::DrawLaunchButton(Rect rect) {
    host::Gui& gui = ActiveGui();
    if (!Readout().problems.empty()) {
        gui.Box(rect, "还不能发车\n" + NextRequirement(), _styles.disabledLaunchStyle);
        return;
    }
    if (gui.Button(rect, "发车测试  ▶", _styles.launchStyle))
        Launch();
}

std::string S1BuildEditorController::NextRequirement() {
    const DesignReadout& r = Readout();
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

std::string_view S1BuildEditorController::ToolInstruction(BuildTool tool) const {
    switch (tool) {
    case BuildTool::Frame:
        return _smartFrameAssist ? "智能校正：一次拖出一根直梁，角度 15°、长度 0.25m 吸附，端点优先连接"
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
