// The part tools: a wheel or an engine dragged onto the frame under a placement ghost, with the snap point
// and connection line showing where it would mount.
#pragma once

#include "game/build/editor/build_tool.hpp"
#include "game/domain/build_rules.hpp"
#include "game/domain/editable_blueprint.hpp"
#include "game/domain/s0_prototype_config.hpp"
#include "game/domain/vec2.hpp"
#include "game/input/pointer_sample.hpp"
#include "host/render/line_renderer.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/scene/game_object.hpp"
#include "host/scene/ref.hpp"

#include <string>

namespace host {
class GameObject;
class LineRenderer;
class SpriteRenderer;
} // namespace host

namespace game {

class DesignSession;

/// One drag's state: whether a part is held, where it would mount and why it would not.
class PartTool {
public:
    /// The ghost, its sprite, and the snap feedback the scene made for the tool.
    void Attach(host::GameObject* ghost, host::SpriteRenderer* ghostView, host::GameObject* snapPoint,
                host::LineRenderer* snapLine);

    /// One pointer sample with `tool` (a wheel or the engine) at `target`, the point under the finger
    /// lifted above it; the release hands the part to the session's Execute.
    void HandlePart(const PointerSample& pointer, Vec2 target, BuildTool tool, DesignSession& session);
    void ShowPartGhost(Vec2 target, BuildTool tool, const DesignSession& session);
    static std::string EnginePlacementFailure(const EditableBlueprint& design, const BuildRules& rules,
                                              Vec2 target);
    void HideSnapFeedback();
    /// Hides the ghost, as choosing another tool does.
    void HideGhost();

    bool Dragging() const { return _partDragging; }
    bool SnapValid() const { return _snapValid; }
    /// Why the part would not mount here; empty when it would.
    const std::string& GhostReason() const { return _ghostReason; }
    /// Where the floating label sits: the snap point, else the ghost.
    Vec2 SnapLabelWorld() const { return _snapLabelWorld; }

private:
    host::Ref<host::GameObject> _ghost;
    host::Ref<host::SpriteRenderer> _ghostView;
    host::Ref<host::GameObject> _snapPoint;
    host::Ref<host::LineRenderer> _snapLine;
    Vec2 _pointerDownWorld;
    Vec2 _snapLabelWorld;
    bool _partDragging = false;
    bool _snapValid = false;
    std::string _ghostReason;
};

} // namespace game
