// The frame drawing tool: one press-drag-release becomes frame beams, as one straight assisted beam or as
// a freehand stroke on the 0.25 m grid, with a live preview and end markers.
#include "game/build/editor/frame_tool.hpp"

#include "game/build/blueprint_operations.hpp"
#include "game/build/build_geometry.hpp"
#include "game/build/editor/design_session.hpp"
#include "game/domain/text_format.hpp"
#include "host/render/line_renderer.hpp"
#include "host/scene/game_object.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace game {

namespace {

constexpr float RadiansToDegrees = 57.29578f;
/// A press that moved less than this (screen pixels) before its release is a tap: a finger or a mouse
/// always jiggles a little.
constexpr float TapSlopPixels = 6.0f;

void ShowAt(const host::Ref<host::GameObject>& marker, Vec2 at) {
    if (host::GameObject* object = marker.Get()) {
        object->SetActive(true);
        object->SetPosition({at, object->Position().z});
    }
}

void Hide(const host::Ref<host::GameObject>& marker) {
    if (host::GameObject* object = marker.Get())
        object->SetActive(false);
}

} // namespace

Vec2 FrameTool::SnapToGrid(Vec2 point) {
    // nearbyint sends exact halves to the even neighbour under the default rounding mode.
    return {std::nearbyint(point.x / GridStep) * GridStep, std::nearbyint(point.y / GridStep) * GridStep};
}

void FrameTool::Attach(host::LineRenderer* preview, host::GameObject* startMarker,
                       host::GameObject* endMarker) {
    _preview = preview;
    _drawStartMarker = startMarker;
    _drawEndMarker = endMarker;
}

Vec2 FrameTool::SnapDrawEndpoint(const EditableBlueprint& design, const BuildRules& rules, Vec2 point) {
    Vec2 result = SnapToGrid(point);
    float best = rules.snapRadius * NodeSnapFactor;
    for (const EditableNode& node : design.nodes) {
        const float d = Distance(point, node.position);
        if (d < best) {
            result = node.position;
            best = d;
        }
    }
    return result;
}

Vec2 FrameTool::SnapSmartBeamEnd(const EditableBlueprint& design, const BuildRules& rules, Vec2 start,
                                 Vec2 point) {
    float best = rules.snapRadius * NodeSnapFactor;
    std::optional<Vec2> candidate;
    for (const EditableNode& node : design.nodes) {
        // A beam cannot end on the node it starts from.
        if (Distance(node.position, start) <= DuplicateDistance)
            continue;
        const float d = Distance(point, node.position);
        if (d < best) {
            candidate = node.position;
            best = d;
        }
    }
    return candidate ? *candidate : BuildGeometry::SnapStraightBeam(start, point, AngleStep, LengthStep);
}

void FrameTool::HandleDraw(const PointerSample& pointer, Vec2 world, DesignSession& session) {
    const EditableBlueprint& design = session.Current();
    const BuildRules& rules = session.Rules();
    switch (pointer.Phase()) {
    case PointerPhase::Down: {
        // A press always starts afresh, so a stroke whose release was lost is simply replaced.
        const Vec2 p = SnapDrawEndpoint(design, rules, world);
        _drawWorld.assign(1, p);
        _lastScreen = pointer.ScreenPosition();
        _drawPressScreen = pointer.ScreenPosition();
        ShowAt(_drawStartMarker, p);
        ShowAt(_drawEndMarker, p);
        UpdatePreview();
        break;
    }
    case PointerPhase::Move: {
        if (_drawWorld.empty())
            return;
        Vec2 q;
        if (_smartFrameAssist) {
            q = SnapSmartBeamEnd(design, rules, _drawWorld.front(), world);
            _drawWorld.resize(1);
            _drawWorld.push_back(q);
        } else {
            if (Distance(pointer.ScreenPosition(), _lastScreen) < rules.pointerSamplePixels)
                return;
            q = SnapToGrid(world);
            if (Distance(q, _drawWorld.back()) > DuplicateDistance)
                _drawWorld.push_back(q);
        }
        _lastScreen = pointer.ScreenPosition();
        ShowAt(_drawEndMarker, q);
        UpdatePreview();
        break;
    }
    case PointerPhase::Up: {
        if (_drawWorld.empty()) {
            Hide(_drawStartMarker);
            Hide(_drawEndMarker);
            UpdatePreview();
            return;
        }
        const Vec2 first = _drawWorld.front();
        Vec2 end = _smartFrameAssist ? SnapSmartBeamEnd(design, rules, first, world)
                                     : SnapDrawEndpoint(design, rules, world);
        // The straight snap never gives less than one length step, which would turn a mere tap beside
        // a grid point, or its jiggle, into a stub beam.
        if (Distance(pointer.ScreenPosition(), _drawPressScreen) < TapSlopPixels)
            end = first;
        if (_smartFrameAssist)
            _drawWorld.resize(1);
        else if (_drawWorld.size() > 2 && Distance(end, first) <= rules.snapRadius * LoopCloseFactor)
            end = first; // the outline is closed exactly onto its start
        if (Distance(end, _drawWorld.back()) > DuplicateDistance)
            _drawWorld.push_back(end);
        const std::vector<Vec2> points = _drawWorld;
        _drawWorld.clear();
        Hide(_drawStartMarker);
        Hide(_drawEndMarker);
        UpdatePreview();
        const std::string failure = FramePlacementFailure(design, rules);
        session.Execute(
            [&points, &rules](EditableBlueprint& edited) {
                return BlueprintOperations::AddPolyline(edited, points, rules);
            },
            "车架已添加", failure);
        break;
    }
    }
}

void FrameTool::Cancel() {
    _drawWorld.clear();
    UpdatePreview();
}

void FrameTool::UpdatePreview() {
    _drawLength = 0.0f;
    _drawAngle = 0.0f;
    for (std::size_t i = 1; i < _drawWorld.size(); ++i)
        _drawLength += Distance(_drawWorld[i], _drawWorld[i - 1]);
    if (host::LineRenderer* preview = _preview.Get())
        preview->SetPositions(_drawWorld);
    if (!_drawWorld.empty())
        _drawLabelWorld = _drawWorld.back();
    if (_drawWorld.size() >= 2) {
        const Vec2 first = _drawWorld.front();
        const Vec2 last = _drawWorld.back();
        // The chord's inclination without its direction: a beam drawn leftwards reads like one drawn
        // rightwards.
        const float a = std::atan2(last.y - first.y, last.x - first.x) * RadiansToDegrees + 360.0f;
        _drawAngle = std::clamp(a - std::floor(a / 180.0f) * 180.0f, 0.0f, 180.0f);
    }
}

std::string FrameTool::FramePlacementFailure(const EditableBlueprint& design, const BuildRules& rules) {
    const int beams = static_cast<int>(design.beams.size());
    const int nodes = static_cast<int>(design.nodes.size());
    if (beams >= rules.maxBeams)
        return Format("车架梁已达到上限 {0}/{1}", {beams, rules.maxBeams});
    if (nodes >= rules.maxNodes)
        return Format("连接节点已达到上限 {0}/{1}", {nodes, rules.maxNodes});
    return "线段过短、超出幕布或与已有车架重复";
}

} // namespace game
