// The box collider's polygon, placed in its body's frame.
#include "host/physics/box_collider_2d.hpp"

#include "host/physics/box2d_bridge.hpp"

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

b2Fixture* BoxCollider2D::CreateFixture(b2Body& body, const ShapePlacement& placement,
                                        const b2FixtureDef& definition) const {
    b2PolygonShape shape;
    shape.SetAsBox(HalfExtent(_size.x, placement.scale.x), HalfExtent(_size.y, placement.scale.y),
                   ToB2(placement.center), placement.angleRadians);
    b2FixtureDef def = definition;
    def.shape = &shape;
    return body.CreateFixture(&def);
}

} // namespace host
