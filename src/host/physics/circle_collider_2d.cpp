// The circle collider's shape, placed in its body's frame.
#include "host/physics/circle_collider_2d.hpp"

#include "host/physics/box2d_bridge.hpp"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

constexpr float MinimumRadius = 0.005f;

} // namespace

void CircleCollider2D::SetRadius(float radius) {
    _radius = radius;
    Rebuild();
}

b2Fixture* CircleCollider2D::CreateFixture(b2Body& body, const ShapePlacement& placement,
                                           const b2FixtureDef& definition) const {
    const float scale = std::max(std::abs(placement.scale.x), std::abs(placement.scale.y));
    const float radius = std::abs(_radius * scale);
    b2CircleShape shape;
    shape.m_radius = radius >= MinimumRadius && std::isfinite(radius) ? radius : MinimumRadius;
    shape.m_p = ToB2(placement.center);
    b2FixtureDef def = definition;
    def.shape = &shape;
    return body.CreateFixture(&def);
}

} // namespace host
