// A plan of a Box2D world read from another world before its first step, and bare worlds built from it
// call for call in the same order, so the copy steps exactly as the original would.
#pragma once

#include "box2d_baseline.hpp"

#include <algorithm>
#include <box2d/box2d.h>
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace bench {

struct BodyPlan {
    b2BodyDef def;
    b2MassData mass{};
    const void* source = nullptr; // the original body's user data, to find the copy of a known body
};

struct FixturePlan {
    std::size_t body = 0;
    std::variant<b2CircleShape, b2PolygonShape> shape;
    float friction = 0;
    float restitution = 0;
    float restitutionThreshold = 0;
    float density = 0;
    b2Filter filter;
    bool sensor = false;
    std::int32_t proxyId = 0;
    const void* source = nullptr;
};

struct JointPlan {
    b2RevoluteJointDef def; // bodyA and bodyB hold body indices
    std::size_t bodyA = 0;
    std::size_t bodyB = 0;
};

/// Bodies and joints in creation order, fixtures in the order their broad-phase proxies were made.
struct WorldPlan {
    b2Vec2 gravity{0, 0};
    bool continuous = false;
    bool subStepping = false;
    bool warmStarting = true;
    bool allowSleeping = true;
    std::vector<BodyPlan> bodies;
    std::vector<FixturePlan> fixtures;
    std::vector<JointPlan> joints;
    bool complete = true; // false: the world holds shapes or joints this plan cannot copy
};

namespace detail {

struct ProxyCollector {
    const b2BroadPhase* broadPhase = nullptr;
    std::vector<std::pair<std::int32_t, const b2Fixture*>> found;
    bool QueryCallback(std::int32_t proxyId) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        found.emplace_back(proxyId, proxy->fixture);
        return true;
    }
};

} // namespace detail

/// Reads `world` as it stands before its first step: a fresh world in which nothing was destroyed, so
/// that the proxy ids give the order the fixtures were made in.
inline WorldPlan ReadWorldPlan(const b2World& world) {
    WorldPlan plan;
    plan.gravity = world.GetGravity();
    plan.continuous = world.GetContinuousPhysics();
    plan.subStepping = world.GetSubStepping();
    plan.warmStarting = world.GetWarmStarting();
    plan.allowSleeping = world.GetAllowSleeping();

    // Box2D puts the newest body, fixture and joint first in its lists.
    std::vector<const b2Body*> bodies;
    for (const b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext())
        bodies.push_back(body);
    std::reverse(bodies.begin(), bodies.end());
    for (const b2Body* body : bodies) {
        BodyPlan b;
        b.def.type = body->GetType();
        b.def.position = body->GetPosition();
        b.def.angle = body->GetAngle();
        b.def.linearVelocity = body->GetLinearVelocity();
        b.def.angularVelocity = body->GetAngularVelocity();
        b.def.linearDamping = body->GetLinearDamping();
        b.def.angularDamping = body->GetAngularDamping();
        b.def.allowSleep = body->IsSleepingAllowed();
        b.def.awake = body->IsAwake();
        b.def.fixedRotation = body->IsFixedRotation();
        b.def.bullet = body->IsBullet();
        b.def.enabled = body->IsEnabled();
        b.def.gravityScale = body->GetGravityScale();
        body->GetMassData(&b.mass);
        b.source = reinterpret_cast<const void*>(const_cast<b2Body*>(body)->GetUserData().pointer);
        plan.bodies.push_back(b);
    }
    auto bodyIndex = [&bodies](const b2Body* body) {
        return static_cast<std::size_t>(std::find(bodies.begin(), bodies.end(), body) - bodies.begin());
    };

    detail::ProxyCollector collector;
    collector.broadPhase = &world.GetContactManager().m_broadPhase;
    b2AABB everywhere;
    everywhere.lowerBound.Set(-FLT_MAX, -FLT_MAX);
    everywhere.upperBound.Set(FLT_MAX, FLT_MAX);
    collector.broadPhase->Query(&collector, everywhere);
    std::sort(collector.found.begin(), collector.found.end());
    std::size_t fixtureCount = 0;
    for (const b2Body* body : bodies)
        for (const b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext())
            ++fixtureCount;
    // Fixtures of disabled bodies have no proxy, and chains have several: neither is copied here.
    if (collector.found.size() != fixtureCount)
        plan.complete = false;
    for (const auto& [proxyId, fixture] : collector.found) {
        FixturePlan f;
        f.body = bodyIndex(fixture->GetBody());
        if (fixture->GetType() == b2Shape::e_circle)
            f.shape = *static_cast<const b2CircleShape*>(fixture->GetShape());
        else if (fixture->GetType() == b2Shape::e_polygon)
            f.shape = *static_cast<const b2PolygonShape*>(fixture->GetShape());
        else
            plan.complete = false;
        f.friction = fixture->GetFriction();
        f.restitution = fixture->GetRestitution();
        f.restitutionThreshold = fixture->GetRestitutionThreshold();
        f.density = fixture->GetDensity();
        f.filter = fixture->GetFilterData();
        f.sensor = fixture->IsSensor();
        f.proxyId = proxyId;
        f.source = reinterpret_cast<const void*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
        plan.fixtures.push_back(f);
    }

    std::vector<const b2Joint*> joints;
    for (const b2Joint* joint = world.GetJointList(); joint != nullptr; joint = joint->GetNext())
        joints.push_back(joint);
    std::reverse(joints.begin(), joints.end());
    for (const b2Joint* joint : joints) {
        if (joint->GetType() != e_revoluteJoint) {
            plan.complete = false;
            continue;
        }
        // Box2D's getters of joint bodies and user data are not const; nothing here writes.
        auto* revolute = static_cast<b2RevoluteJoint*>(const_cast<b2Joint*>(joint));
        JointPlan j;
        j.bodyA = bodyIndex(revolute->GetBodyA());
        j.bodyB = bodyIndex(revolute->GetBodyB());
        j.def.localAnchorA = revolute->GetLocalAnchorA();
        j.def.localAnchorB = revolute->GetLocalAnchorB();
        j.def.referenceAngle = revolute->GetReferenceAngle();
        j.def.enableLimit = revolute->IsLimitEnabled();
        j.def.lowerAngle = revolute->GetLowerLimit();
        j.def.upperAngle = revolute->GetUpperLimit();
        j.def.enableMotor = revolute->IsMotorEnabled();
        j.def.motorSpeed = revolute->GetMotorSpeed();
        j.def.maxMotorTorque = revolute->GetMaxMotorTorque();
        j.def.collideConnected = revolute->GetCollideConnected();
        plan.joints.push_back(j);
    }
    return plan;
}

/// A bare world built from a plan, with its bodies and fixtures in plan order.
struct BareWorld {
    std::unique_ptr<b2World> world;
    std::vector<b2Body*> bodies;
    std::vector<b2Fixture*> fixtures;
};

namespace detail {

inline bool SameMass(const b2MassData& a, const b2MassData& b) {
    return a.mass == b.mass && a.center.x == b.center.x && a.center.y == b.center.y && a.I == b.I;
}

} // namespace detail

inline BareWorld BuildBareWorld(const WorldPlan& plan) {
    BareWorld bare;
    bare.world = std::make_unique<b2World>(plan.gravity);
    b2World& world = *bare.world;
    world.SetContinuousPhysics(plan.continuous);
    world.SetSubStepping(plan.subStepping);
    world.SetWarmStarting(plan.warmStarting);
    world.SetAllowSleeping(plan.allowSleeping);
    for (const BodyPlan& b : plan.bodies)
        bare.bodies.push_back(world.CreateBody(&b.def));
    for (const FixturePlan& f : plan.fixtures) {
        b2FixtureDef def;
        def.shape = std::visit([](const auto& shape) -> const b2Shape* { return &shape; }, f.shape);
        def.friction = f.friction;
        def.restitution = f.restitution;
        def.restitutionThreshold = f.restitutionThreshold;
        def.density = f.density;
        def.filter = f.filter;
        def.isSensor = f.sensor;
        bare.fixtures.push_back(bare.bodies[f.body]->CreateFixture(&def));
    }
    // An explicit mass is set the way the scene sets it: the shapes' inertia scaled to that mass.
    for (std::size_t i = 0; i < plan.bodies.size(); ++i) {
        b2Body& body = *bare.bodies[i];
        b2MassData own;
        body.GetMassData(&own);
        const b2MassData& wanted = plan.bodies[i].mass;
        if (body.GetType() == b2_dynamicBody && !detail::SameMass(own, wanted))
            SetExplicitMass(body, wanted.mass, wanted.center);
    }
    for (const JointPlan& j : plan.joints) {
        b2RevoluteJointDef def = j.def;
        def.bodyA = bare.bodies[j.bodyA];
        def.bodyB = bare.bodies[j.bodyB];
        world.CreateJoint(&def);
    }
    return bare;
}

/// Position and angle of every body, in creation order.
inline std::vector<b2Transform> BodyPoses(const b2World& world) {
    std::vector<b2Transform> poses;
    for (const b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext())
        poses.push_back(body->GetTransform());
    std::reverse(poses.begin(), poses.end());
    return poses;
}

inline bool SamePoses(const std::vector<b2Transform>& a, const std::vector<b2Transform>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].p.x != b[i].p.x || a[i].p.y != b[i].p.y || a[i].q.s != b[i].q.s || a[i].q.c != b[i].q.c)
            return false;
    return true;
}

} // namespace bench
