// The circle collider's shape, placed in its body's frame.
#include "host/physics/circle_collider_2d.hpp"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// Keeps a radius, asks for a rebuild when it changes, and scales it into a circle shape on
// request.
constexpr float MinimumRadius = 0.005f;

} // namespace

void CircleCollider2D::SetRadius(float radius) {
    _radius = radius;
    Rebuild();
}

ColliderShape CircleCollider2D::ShapeAt(const ShapePlacement& placement) const {
    // A circle cannot stretch into an ellipse: radius 0.5 at scale (-2, 1) becomes 1.
    const float scale = std::max(std::abs(placement.scale.x), std::abs(placement.scale.y));
    const float radius = std::abs(_radius * scale);
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Circle;
    shape.center = placement.center;
    // NaN fails the comparison and infinity fails isfinite, so both become the minimum.
    shape.radius = radius >= MinimumRadius && std::isfinite(radius) ? radius : MinimumRadius;
    return shape;
}

} // namespace host
