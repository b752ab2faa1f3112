// The part tools: a wheel or an engine dragged onto the frame under a placement ghost.
#include "game/build/editor/part_tool.hpp"

#include "game/build/blueprint_operations.hpp"
#include "game/build/editor/design_session.hpp"
#include "game/domain/text_format.hpp"
#include "game/vehicle/prototype_sprites.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"
#include "host/render/line_renderer.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/scene/game_object.hpp"

#include <algorithm>

namespace game {

namespace {

// Turns a drag of a wheel or an engine into one edit of the design. Samples before the release go
// from HandlePart to ShowPartGhost, which tests the frame and the part limits and leaves its
// verdict in _snapValid, _ghostReason and _snapLabelWorld. The release picks a refusal text,
// clears the feedback and hands the edit to the session. The scene objects come from Attach and
// are tested before use, so a null one costs its visual and not the edit.
const Vec2 EngineGhostSize{0.62f, 0.46f};
constexpr const char* NotOnFrameReason = "请拖到车架接口，出现蓝色连接线后松手";

bool IsWheelTool(BuildTool tool) {
    return tool == BuildTool::SmallWheel || tool == BuildTool::LargeWheel;
}

// Whatever is not SmallWheel counts as Large, so callers have to rule out the engine first.
WheelSize WheelSizeOf(BuildTool tool) {
    return tool == BuildTool::SmallWheel ? WheelSize::Small : WheelSize::Large;
}

} // namespace

void PartTool::Attach(host::GameObject* ghost, host::SpriteRenderer* ghostView, host::GameObject* snapPoint,
                      host::LineRenderer* snapLine) {
    _ghost = ghost;
    _ghostView = ghostView;
    _snapPoint = snapPoint;
    _snapLine = snapLine;
}

void PartTool::HideGhost() {
    if (host::GameObject* ghost = _ghost.Get())
        ghost->SetActive(false);
}

void PartTool::HandlePart(const PointerSample& pointer, Vec2 target, BuildTool tool, DesignSession& session) {
    const BuildRules& rules = session.Rules();
    const S0PrototypeConfig& config = session.Config();
    // Down and Move are treated alike: the ghost shows from the first sample, and its checks run
    // again at each new target.
    if (pointer.Phase() != PointerPhase::Up) {
        _partDragging = true;
        _pointerDownWorld = target;
        ShowPartGhost(target, tool, session);
        return;
    }
    // The release is judged where it happens; a wheel's refusal text is the last ghost's reason.
    std::string failure;
    // The text is copied into failure before HideSnapFeedback empties _ghostReason. In the other
    // order, a wheel refused for its spacing would get the general text instead.
    if (tool == BuildTool::Engine)
        failure = EnginePlacementFailure(session.Current(), rules, target);
    else
        failure = _ghostReason.empty() ? "请拖到车架附近" : _ghostReason;
    if (host::GameObject* ghost = _ghost.Get())
        ghost->SetActive(false);
    _partDragging = false;
    HideSnapFeedback();
    if (tool == BuildTool::Engine) {
        session.Execute(
            [&rules, target](EditableBlueprint& design) {
                // The edit gets the raw release point rather than the ghost's snap point, along
                // with the rules that hold snapRadius.
                return BlueprintOperations::AddEngine(design, target, rules);
            },
            "发动机已安装", failure);
    } else if (IsWheelTool(tool)) {
        const WheelSize size = WheelSizeOf(tool);
        session.Execute(
            [&rules, &config, target, size](EditableBlueprint& design) {
                return BlueprintOperations::AddWheel(design, target, size, rules, &config);
            },
            "轮胎已安装", failure);
    }
}

// Judges the target against the current design without changing it, then shows the verdict. The
// reason is rewritten on each call, so a refusal from an earlier spot does not linger.
void PartTool::ShowPartGhost(Vec2 target, BuildTool tool, const DesignSession& session) {
    const EditableBlueprint& design = session.Current();
    const BuildRules& rules = session.Rules();
    const S0PrototypeConfig& config = session.Config();
    Vec2 snapPoint;
    const bool snapped = BlueprintOperations::TrySnapToFrame(design, target, rules.snapRadius, snapPoint);
    _snapLabelWorld = target;
    bool ok = true;
    if (snapped) {
        _ghostReason.clear();
        if (IsWheelTool(tool)) {
            const int wheels = static_cast<int>(design.wheels.size());
            // Spacing is tested only while there is room for another wheel. With a limit of 4 and
            // 4 wheels fitted, the player reads about the limit, whatever the distance.
            if (wheels < rules.maxWheels && !BlueprintOperations::IsWheelPositionValid(
                                                design, snapPoint, WheelSizeOf(tool), rules, &config, -1)) {
                _ghostReason = "轮胎距离过近，会产生碰撞干涉";
                ok = false;
            } else if (wheels >= rules.maxWheels) {
                _ghostReason = Format("轮胎已达到上限 {0} 个", {rules.maxWheels});
                ok = false;
            }
        } else if (tool == BuildTool::Engine && static_cast<int>(design.engines.size()) >= rules.maxEngines) {
            _ghostReason = Format("本关最多安装 {0} 个发动机", {rules.maxEngines});
            ok = false;
        }
    } else {
        _ghostReason = NotOnFrameReason;
    }

    // Both halves are needed: off the frame no limit is tested and ok is still true.
    _snapValid = snapped && ok;
    if (host::GameObject* ghost = _ghost.Get()) {
        ghost->SetActive(true);
        ghost->SetPosition({target, 0.0f});
        if (tool == BuildTool::Engine) {
            ghost->SetLocalScale(EngineGhostSize);
        } else {
            // The scale is the wheel's diameter, so the ghost follows the configured size: a
            // radius of 0.3 gives 0.6.
            const float diameter = 2.0f * config.WheelRadius(WheelSizeOf(tool));
            ghost->SetLocalScale({diameter, diameter});
        }
    }
    if (host::SpriteRenderer* view = _ghostView.Get()) {
        view->SetColor(_snapValid ? SciFiVisuals::CyanSoft : SciFiVisuals::Danger);
        view->SetSprite(tool == BuildTool::Engine ? PrototypeSprites::White() : PrototypeSprites::Circle());
    }
    // This depends on snapped, not on _snapValid: a part refused for spacing or a limit still
    // shows its mount and line, under a ghost in the Danger colour.
    if (snapped) {
        if (host::GameObject* point = _snapPoint.Get()) {
            point->SetActive(true);
            point->SetPosition({snapPoint, point->Position().z});
        }
        if (host::LineRenderer* line = _snapLine.Get()) {
            line->Object().SetActive(true);
            const Vec2 ends[] = {target, snapPoint};
            line->SetPositions(ends);
        }
        _snapLabelWorld = snapPoint;
    } else {
        if (host::GameObject* point = _snapPoint.Get())
            point->SetActive(false);
        if (host::LineRenderer* line = _snapLine.Get())
            line->Object().SetActive(false);
    }
}

// Picks the engine's refusal text before the edit is tried; HandlePart passes it along even when
// the edit may succeed. The limit comes first, so a full design gets that text wherever the engine
// is dropped.
std::string PartTool::EnginePlacementFailure(const EditableBlueprint& design, const BuildRules& rules,
                                             Vec2 target) {
    if (static_cast<int>(design.engines.size()) >= rules.maxEngines)
        return Format("本关最多安装 {0} 个发动机", {rules.maxEngines});
    Vec2 snapped;
    if (BlueprintOperations::TrySnapToFrame(design, target, rules.snapRadius, snapped)) {
        // The trial runs on a clone, so asking the question adds no engine to the real design.
        EditableBlueprint trial = design.Clone();
        if (BlueprintOperations::AddEngine(trial, target, rules))
            return "发动机安装失败，请检查车架连接";
    }
    return "发动机未吸附到车架，请拖到蓝色连接线位置";
}

// Also resets the verdict, so GhostReason and SnapValid do not report a finished drag. The ghost
// itself is hidden separately.
void PartTool::HideSnapFeedback() {
    _snapValid = false;
    _ghostReason.clear();
    if (host::GameObject* point = _snapPoint.Get())
        point->SetActive(false);
    if (host::LineRenderer* line = _snapLine.Get())
        line->Object().SetActive(false);
}

} // namespace game
