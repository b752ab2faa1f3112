// Bare Box2D building blocks for the benchmarks' baselines: the same settings the host applies
// (density-1 fixtures, explicit mass with the shapes' inertia scaled, the layer-0 ground test).
#pragma once

#include <box2d/box2d.h>

namespace bench {

inline b2Fixture* AddFixture(b2Body& body, const b2Shape& shape, float friction) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1.0f;
    def.friction = friction;
    return body.CreateFixture(&def);
}

/// Mass and centre set explicitly; the rotational inertia follows the shapes, scaled to that mass.
/// Box2D takes the inertia about the body origin, hence the parallel-axis terms.
inline void SetExplicitMass(b2Body& body, float mass, b2Vec2 center) {
    const float shapeMass = body.GetMass();
    const b2Vec2 c = body.GetLocalCenter();
    const float inertia = (body.GetInertia() - shapeMass * b2Dot(c, c)) * (mass / shapeMass);
    b2MassData data{mass, center, inertia + mass * b2Dot(center, center)};
    body.SetMassData(&data);
}

/// Whether the fixture touches anything on layer 0, as the drive controller's ground test asks.
inline bool TouchesLayerZero(const b2Fixture* fixture) {
    for (const b2ContactEdge* edge = fixture->GetBody()->GetContactList(); edge != nullptr;
         edge = edge->next) {
        const b2Contact* contact = edge->contact;
        if (!contact->IsTouching())
            continue;
        const b2Fixture* a = contact->GetFixtureA();
        const b2Fixture* b = contact->GetFixtureB();
        if (a != fixture && b != fixture)
            continue;
        const b2Fixture* other = a == fixture ? b : a;
        if ((other->GetFilterData().categoryBits & 1u) != 0)
            return true;
    }
    return false;
}

} // namespace bench
