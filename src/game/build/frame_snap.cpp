// Snapping points to a design's frame with the beams' ends looked up once.
#include "game/build/frame_snap.hpp"

#include "game/build/build_geometry.hpp"
#include "game/domain/node_index.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

/// How far beyond `best` a point must lie from a box (or a node, along one axis) before its exact
/// distance is surely above `best` whatever the float rounding: a millionth of the coordinates is far
/// above it.
float Margin(float best, Vec2 position) {
    return best + 1e-5f * (best + std::max(std::abs(position.x), std::abs(position.y)) + 1.0f);
}

} // namespace

FrameSnap::FrameSnap(const EditableBlueprint& blueprint) {
    _nodes.reserve(blueprint.nodes.size());
    for (const EditableNode& node : blueprint.nodes)
        _nodes.push_back(node.position);
    const NodeIndex index(blueprint.nodes);
    for (const EditableBeam& beam : blueprint.beams) {
        const Vec2 a = index.PositionOrOrigin(beam.nodeA);
        const Vec2 b = index.PositionOrOrigin(beam.nodeB);
        _a.push_back(a);
        _b.push_back(b);
        _low.push_back({std::min(a.x, b.x), std::min(a.y, b.y)});
        _high.push_back({std::max(a.x, b.x), std::max(a.y, b.y)});
        Vec2 normal{0.0f, 0.0f};
        const Vec2 ab = b - a;
        if (ab.LengthSquared() >= 1e-6f) {
            const float length = ab.Length();
            normal = Vec2{-ab.y / length, ab.x / length};
        }
        _normal.push_back(normal);
        _offset.push_back(normal.Dot(a));
    }
}

bool FrameSnap::Snap(Vec2 position, float radius, Vec2& snapped) const {
    snapped = position;
    float best = radius;
    float reach = Margin(best, position); // follows best
    for (const Vec2& node : _nodes) {
        // A node farther than the best along either axis cannot be nearer; the exact test decides the rest.
        if (std::abs(node.x - position.x) > reach || std::abs(node.y - position.y) > reach)
            continue;
        const float d = Distance(position, node);
        if (d <= best) {
            snapped = node;
            best = d;
            reach = Margin(best, position);
        }
    }
    for (std::size_t i = 0; i < _a.size(); ++i) {
        if (position.x < _low[i].x - reach || position.x > _high[i].x + reach ||
            position.y < _low[i].y - reach || position.y > _high[i].y + reach)
            continue;
        // Nor can a beam whose line passes farther than the best.
        if (std::abs(_normal[i].Dot(position) - _offset[i]) > reach + 1e-5f * (std::abs(_offset[i]) + 1.0f))
            continue;
        const Vec2 c = BuildGeometry::ClosestPoint(position, _a[i], _b[i]);
        const float d = Distance(position, c);
        if (d <= best) {
            snapped = c;
            best = d;
            reach = Margin(best, position);
        }
    }
    return best < radius;
}

} // namespace game
