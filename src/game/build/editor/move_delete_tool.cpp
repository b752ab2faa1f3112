// The move tool and the delete tool: a drag moves the nearest node or part to a grid point, a tap removes
// the nearest part or beam.
#include "game/build/editor/move_delete_tool.hpp"

#include "game/build/blueprint_operations.hpp"
#include "game/build/editor/design_session.hpp"
#include "game/build/editor/frame_tool.hpp"
#include "host/scene/game_object.hpp"

namespace game {

void MoveDeleteTool::HandleMove(const PointerSample& pointer, Vec2 world, DesignSession& session) {
    switch (pointer.Phase()) {
    case PointerPhase::Down: {
        _pointerDownWorld = world;
        const EditableBlueprint& design = session.Current();
        const BuildRules& rules = session.Rules();
        const std::int32_t id =
            BlueprintOperations::FindNearestNodeId(design, world, rules.snapRadius * MovePickFactor);
        if (id >= 0) {
            if (host::GameObject* marker = _editMarker.Get()) {
                marker->SetActive(true);
                marker->SetPosition({BlueprintOperations::NodePosition(design, id), marker->Position().z});
            }
        }
        break;
    }
    case PointerPhase::Move:
        if (host::GameObject* marker = _editMarker.Get(); marker != nullptr && marker->ActiveSelf())
            marker->SetPosition({FrameTool::SnapToGrid(world), marker->Position().z});
        break;
    case PointerPhase::Up: {
        if (host::GameObject* marker = _editMarker.Get())
            marker->SetActive(false);
        // The move is tried whether or not a handle showed: a part can be picked up without one.
        const Vec2 from = _pointerDownWorld;
        const Vec2 to = FrameTool::SnapToGrid(world);
        const BuildRules& rules = session.Rules();
        const S0PrototypeConfig& config = session.Config();
        session.Execute(
            [&rules, &config, from, to](EditableBlueprint& design) {
                return BlueprintOperations::MoveNearestEditable(design, from, to, rules, &config);
            },
            "位置已调整", "位置无效：请保持轮胎间距并连接到车架");
        break;
    }
    }
}

void MoveDeleteTool::HandleDelete(const PointerSample& pointer, Vec2 world, DesignSession& session) {
    if (pointer.Phase() != PointerPhase::Up)
        return;
    const float radius = session.Rules().snapRadius * DeleteFactor;
    session.Execute(
        [world, radius](EditableBlueprint& design) {
            return BlueprintOperations::DeleteNearest(design, world, radius);
        },
        "已删除", "这里没有可删除对象");
}

} // namespace game
