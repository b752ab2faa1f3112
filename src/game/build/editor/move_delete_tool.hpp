// The move tool (a node, wheel or engine dragged to a new grid point, with a handle on the picked node) and
// the delete tool (a tap removes the nearest part or beam).
#pragma once

#include "game/domain/vec2.hpp"
#include "game/input/pointer_sample.hpp"
#include "host/scene/game_object.hpp"
#include "host/scene/ref.hpp"

namespace host {
class GameObject;
}

namespace game {

class DesignSession;

class MoveDeleteTool {
public:
    static constexpr float MovePickFactor = 1.8f;
    static constexpr float DeleteFactor = 1.6f;

    /// The edit handle the scene made for the tool.
    void Attach(host::GameObject* editMarker) { _editMarker = editMarker; }

    void HandleMove(const PointerSample& pointer, Vec2 world, DesignSession& session);
    void HandleDelete(const PointerSample& pointer, Vec2 world, DesignSession& session);

private:
    host::Ref<host::GameObject> _editMarker;
    Vec2 _pointerDownWorld;
};

} // namespace game
