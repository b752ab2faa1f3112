// The frame drawing tool: one press-drag-release becomes frame beams, as one straight assisted beam or as
// a freehand stroke on the 0.25 m grid, with a live preview and end markers.
#pragma once

#include "game/domain/build_rules.hpp"
#include "game/domain/editable_blueprint.hpp"
#include "game/domain/vec2.hpp"
#include "game/input/pointer_sample.hpp"
#include "host/render/line_renderer.hpp"
#include "host/scene/game_object.hpp"
#include "host/scene/ref.hpp"

#include <string>
#include <vector>

namespace host {
class GameObject;
class LineRenderer;
} // namespace host

namespace game {

class DesignSession;

/// One stroke's state: the points so far, the press and last sample, and what the preview shows.
class FrameTool {
public:
    static constexpr float GridStep = 0.25f;
    static constexpr float NodeSnapFactor = 2.2f;
    static constexpr float LoopCloseFactor = 1.6f;
    static constexpr float DuplicateDistance = 0.01f;
    /// The assisted beam's angle and length steps.
    static constexpr float AngleStep = 15.0f;
    static constexpr float LengthStep = 0.25f;

    /// The preview line and the two end markers the scene made for the tool.
    void Attach(host::LineRenderer* preview, host::GameObject* startMarker, host::GameObject* endMarker);

    /// Rounds both coordinates to the 0.25 m grid, exact halves to the even quarter.
    static Vec2 SnapToGrid(Vec2 point);
    /// The nearest node of `design` within reach of `point`, else its grid point.
    static Vec2 SnapDrawEndpoint(const EditableBlueprint& design, const BuildRules& rules, Vec2 point);
    /// The far end of an assisted beam from `start`: a node within reach (never the start's own), else
    /// the 15° / 0.25 m snap.
    static Vec2 SnapSmartBeamEnd(const EditableBlueprint& design, const BuildRules& rules, Vec2 start,
                                 Vec2 point);
    /// The text a refused stroke shows, judged on the design before the edit.
    static std::string FramePlacementFailure(const EditableBlueprint& design, const BuildRules& rules);

    /// One pointer sample on the canvas; the release hands the stroke to the session's Execute.
    void HandleDraw(const PointerSample& pointer, Vec2 world, DesignSession& session);
    /// Drops the stroke in progress (the preview with it).
    void Cancel();
    void UpdatePreview();

    bool SmartAssist() const { return _smartFrameAssist; }
    void SetSmartAssist(bool on) { _smartFrameAssist = on; }
    /// The stroke's points so far, world metres.
    const std::vector<Vec2>& Points() const { return _drawWorld; }
    /// Replaces the stroke in progress, as a press and drags would have made it.
    void SetPoints(std::vector<Vec2> points) { _drawWorld = std::move(points); }
    float Length() const { return _drawLength; }
    /// The chord's inclination, 0 … 180°.
    float Angle() const { return _drawAngle; }
    Vec2 LabelWorld() const { return _drawLabelWorld; }

private:
    host::Ref<host::LineRenderer> _preview;
    host::Ref<host::GameObject> _drawStartMarker;
    host::Ref<host::GameObject> _drawEndMarker;
    std::vector<Vec2> _drawWorld;
    Vec2 _lastScreen;
    /// Screen position of the press that began the stroke, pixels: an assisted tap that never left it is
    /// a request for a zero-length beam, not for a one-step stub.
    Vec2 _drawPressScreen;
    Vec2 _drawLabelWorld;
    float _drawLength = 0.0f;
    float _drawAngle = 0.0f;
    bool _smartFrameAssist = true;
};

} // namespace game
