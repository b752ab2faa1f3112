// The part tools (a wheel or an engine dragged onto the frame under a placement ghost), the move tool and
// the delete tool.
#include "game/build/blueprint_operations.hpp"
#include "game/build/editor/s1_build_editor_controller.hpp"
#include "game/domain/text_format.hpp"
#include "game/vehicle/prototype_sprites.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"
#include "host/render/camera.hpp"
#include "host/render/line_renderer.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/scene/game_object.hpp"

#include <algorithm>

namespace game {

namespace {

// Handles the pointer for the part, move and delete tools on the controller's own state. A part
// drag refreshes the ghost through ShowPartGhost until the release, a move remembers its press
// point until the release, and a delete looks at the release alone. Checks read the current design
// from _history, while changes go through Execute as a lambda with a success and a refusal text.
// The rules, config and selected _tool are members shared by these handlers.
const Vec2 EngineGhostSize{0.62f, 0.46f};
constexpr const char* NotOnFrameReason = "请拖到车架接口，出现蓝色连接线后松手";

bool IsWheelTool(BuildTool tool) {
    return tool == BuildTool::SmallWheel || tool == BuildTool::LargeWheel;
}

// Maps everything but SmallWheel to Large; the engine has to be handled before calling it.
WheelSize WheelSizeOf(BuildTool tool) {
    return tool == BuildTool::SmallWheel ? WheelSize::Small : WheelSize::Large;
}

} // namespace

// Converts a pixel distance to world units. Twice the orthographic size is the visible height, so
// a size of 5 on a screen 1000 pixels high makes one pixel 0.01 units. The lift therefore looks
// equally large at any zoom.
float S1BuildEditorController::FingerLift() const {
    const host::Camera* camera = _camera.Get();
    // Without a camera there is no scale to convert with, and the part stays at the pointer.
    if (camera == nullptr)
        return 0.0f;
    // The floor of 1 keeps a zero screen height from dividing by zero.
    return 2.0f * camera->OrthographicSize() * FingerLiftPixels / std::max(ScreenHeight(), 1.0f);
}

void S1BuildEditorController::HandlePart(const PointerSample& pointer, Vec2 world) {
    // The part rides a little above a finger so the player can see where it goes; a mouse pointer hides
    // nothing, so there the part sits right at it.
    const Vec2 target = world + Vec2(0.0f, pointer.IsTouch() ? FingerLift() : 0.0f);
    if (pointer.Phase() != PointerPhase::Up) {
        _partDragging = true;
        _pointerDownWorld = target;
        ShowPartGhost(target);
        return;
    }
    // The release is judged where it happens; a wheel's refusal text is the last ghost's reason.
    std::string failure;
    // Has to come before HideSnapFeedback, which clears the _ghostReason that a wheel's text is
    // copied from.
    if (_tool == BuildTool::Engine)
        failure = EnginePlacementFailure(target);
    else
        failure = _ghostReason.empty() ? "请拖到车架附近" : _ghostReason;
    if (host::GameObject* ghost = _ghost.Get())
        ghost->SetActive(false);
    _partDragging = false;
    HideSnapFeedback();
    if (_tool == BuildTool::Engine) {
        Execute(
            [this, target](EditableBlueprint& design) {
                // The lifted target is used here too, so the part is judged where its ghost was
                // drawn and not under the finger.
                return BlueprintOperations::AddEngine(design, target, rules);
            },
            "发动机已安装", failure);
    } else if (IsWheelTool(_tool)) {
        const WheelSize size = WheelSizeOf(_tool);
        Execute(
            [this, target, size](EditableBlueprint& design) {
                return BlueprintOperations::AddWheel(design, target, size, rules, &config);
            },
            "轮胎已安装", failure);
    }
}

// Tests the snap first and the limits second, then updates the ghost, the snap point, the line and
// the label position from that one result. The design is only read here.
void S1BuildEditorController::ShowPartGhost(Vec2 target) {
    const EditableBlueprint& design = _history->Current();
    Vec2 snapPoint;
    const bool snapped = BlueprintOperations::TrySnapToFrame(design, target, rules.snapRadius, snapPoint);
    _snapLabelWorld = target;
    bool ok = true;
    if (snapped) {
        _ghostReason.clear();
        if (IsWheelTool(_tool)) {
            const int wheels = static_cast<int>(design.wheels.size());
            // The position test gets the snap point, where the wheel would mount, and not the
            // target. It is skipped at the wheel limit so that the limit's own text is shown.
            if (wheels < rules.maxWheels && !BlueprintOperations::IsWheelPositionValid(
                                                design, snapPoint, WheelSizeOf(_tool), rules, &config, -1)) {
                _ghostReason = "轮胎距离过近，会产生碰撞干涉";
                ok = false;
            } else if (wheels >= rules.maxWheels) {
                _ghostReason = Format("轮胎已达到上限 {0} 个", {rules.maxWheels});
                ok = false;
            }
        } else if (_tool == BuildTool::Engine &&
                   static_cast<int>(design.engines.size()) >= rules.maxEngines) {
            _ghostReason = Format("本关最多安装 {0} 个发动机", {rules.maxEngines});
            ok = false;
        }
    } else {
        _ghostReason = NotOnFrameReason;
    }

    // A target off the frame leaves ok true, so snapped has to be part of the verdict.
    _snapValid = snapped && ok;
    if (host::GameObject* ghost = _ghost.Get()) {
        ghost->SetActive(true);
        ghost->SetPosition({target, 0.0f});
        if (_tool == BuildTool::Engine) {
            ghost->SetLocalScale(EngineGhostSize);
        } else {
            const float diameter = 2.0f * config.WheelRadius(WheelSizeOf(_tool));
            ghost->SetLocalScale({diameter, diameter});
        }
    }
    if (host::SpriteRenderer* view = _ghostView.Get()) {
        view->SetColor(_snapValid ? SciFiVisuals::CyanSoft : SciFiVisuals::Danger);
        view->SetSprite(_tool == BuildTool::Engine ? PrototypeSprites::White() : PrototypeSprites::Circle());
    }
    // The mount and line appear for any snap, even a refused one; the ghost's colour tells the two
    // apart.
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
        // Replaces the target set above, so the label sits at the mount while snapped and follows
        // the ghost otherwise.
        _snapLabelWorld = snapPoint;
    } else {
        if (host::GameObject* point = _snapPoint.Get())
            point->SetActive(false);
        if (host::LineRenderer* line = _snapLine.Get())
            line->Object().SetActive(false);
    }
}

// Chooses a text and changes nothing: the engine limit is checked first, then the snap, then a
// trial installation.
std::string S1BuildEditorController::EnginePlacementFailure(Vec2 target) const {
    const EditableBlueprint& design = _history->Current();
    if (static_cast<int>(design.engines.size()) >= rules.maxEngines)
        return Format("本关最多安装 {0} 个发动机", {rules.maxEngines});
    Vec2 snapped;
    if (BlueprintOperations::TrySnapToFrame(design, target, rules.snapRadius, snapped)) {
        // AddEngine edits the blueprint it is given, hence the clone.
        EditableBlueprint trial = design.Clone();
        if (BlueprintOperations::AddEngine(trial, target, rules))
            return "发动机安装失败，请检查车架连接";
    }
    return "发动机未吸附到车架，请拖到蓝色连接线位置";
}

// Called after the release has taken its refusal text, because the reason is wiped here.
void S1BuildEditorController::HideSnapFeedback() {
    _snapValid = false;
    _ghostReason.clear();
    if (host::GameObject* point = _snapPoint.Get())
        point->SetActive(false);
    if (host::LineRenderer* line = _snapLine.Get())
        line->Object().SetActive(false);
}

// Down stores the press point and may show the handle, Move drags the handle, and Up makes the
// edit. The design stays untouched until the release, so a drag results in a single Execute.
void S1BuildEditorController::HandleMove(const PointerSample& pointer, Vec2 world) {
    switch (pointer.Phase()) {
    case PointerPhase::Down: {
        _pointerDownWorld = world;
        const EditableBlueprint& design = _history->Current();
        const std::int32_t id =
            BlueprintOperations::FindNearestNodeId(design, world, rules.snapRadius * MovePickFactor);
        // A negative id means no node was close enough, and the handle is not switched on.
        if (id >= 0) {
            if (host::GameObject* marker = _editMarker.Get()) {
                marker->SetActive(true);
                marker->SetPosition({BlueprintOperations::NodePosition(design, id), marker->Position().z});
            }
        }
        break;
    }
    case PointerPhase::Move:
        // A handle that was not shown on the press stays hidden through the drag.
        if (host::GameObject* marker = _editMarker.Get(); marker != nullptr && marker->ActiveSelf())
            marker->SetPosition({SnapToGrid(world), marker->Position().z});
        break;
    case PointerPhase::Up: {
        if (host::GameObject* marker = _editMarker.Get())
            marker->SetActive(false);
        // The move is tried whether or not a handle showed: a part can be picked up without one.
        const Vec2 from = _pointerDownWorld;
        // Only the destination is snapped to the grid. The start stays the raw press point, since
        // it serves to find the nearest thing to move.
        const Vec2 to = SnapToGrid(world);
        Execute(
            [this, from, to](EditableBlueprint& design) {
                return BlueprintOperations::MoveNearestEditable(design, from, to, rules, &config);
            },
            "位置已调整", "位置无效：请保持轮胎间距并连接到车架");
        break;
    }
    }
}

// Acts on the release, so the finger can still slide to another part after touching down; the
// release point decides.
void S1BuildEditorController::HandleDelete(const PointerSample& pointer, Vec2 world) {
    if (pointer.Phase() != PointerPhase::Up)
        return;
    // Worked out beforehand and captured by value, so the lambda needs nothing from the
    // controller.
    const float radius = rules.snapRadius * DeleteFactor;
    Execute(
        [world, radius](EditableBlueprint& design) {
            return BlueprintOperations::DeleteNearest(design, world, radius);
        },
        "已删除", "这里没有可删除对象");
}

} // namespace game
