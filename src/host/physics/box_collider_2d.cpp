// The box collider's polygon, placed in its body's frame.
#include "host/physics/box_collider_2d.hpp"

#include <cmath>

namespace host {

namespace {

// Half of the smallest box edge; anything thinner has no area for Box2D's mass and contact maths.
constexpr float MinimumHalfExtent = 0.005f;

float HalfExtent(float size, float scale) {
    const float half = std::abs(size * scale) * 0.5f;
    return half >= MinimumHalfExtent && std::isfinite(half) ? half : MinimumHalfExtent;
}

} // namespace

void BoxCollider2D::SetSize(Vec2 size) {
    _size = size;
    Rebuild();
}

ColliderShape BoxCollider2D::ShapeAt(const ShapePlacement& placement) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.center = placement.center;
    shape.angleRadians = placement.angleRadians;
    shape.halfExtents = {HalfExtent(_size.x, placement.scale.x), HalfExtent(_size.y, placement.scale.y)};
    return shape;
}

} // namespace host
