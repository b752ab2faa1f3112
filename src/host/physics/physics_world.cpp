// The world's step order, the queues of lazily built shapes and joints, and Box2D's goodbye calls.
#include "host/physics/physics_world.hpp"

#include "host/physics/collider_2d.hpp"
#include "host/physics/hinge_joint_2d.hpp"
#include "host/physics/physics_world_impl.hpp"
#include "host/physics/rigidbody_2d.hpp"
#include "host/scene/scene.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace host {

void PhysicsDestructionListener::SayGoodbye(b2Joint* joint) {
    if (auto* component = FromUserPointer<HingeJoint2D>(joint->GetUserData().pointer))
        if (component->_joint == joint)
            component->_joint = nullptr;
}

void PhysicsDestructionListener::SayGoodbye(b2Fixture* fixture) {
    if (auto* collider = FromUserPointer<Collider2D>(fixture->GetUserData().pointer))
        if (collider->_fixture == fixture)
            collider->OnFixtureGone();
}

PhysicsWorld::PhysicsWorld(Scene& scene) : SceneSystem(scene), _impl(std::make_unique<Impl>()) {}

// The scene releases every component before its systems, so nothing points into the world by now.
PhysicsWorld::~PhysicsWorld() = default;

Vec2 PhysicsWorld::Gravity() const {
    return FromB2(_impl->world.GetGravity());
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
    _impl->world.SetGravity(ToB2(gravity));
}

void PhysicsWorld::QueueCollider(Collider2D& collider) {
    assert(!_stepping && "colliders cannot change during a physics step");
    if (!collider._queued) {
        collider._queued = true;
        _impl->pendingColliders.push_back(&collider);
    }
}

void PhysicsWorld::QueueJoint(HingeJoint2D& joint) {
    assert(!_stepping && "joints cannot change during a physics step");
    if (!joint._queued) {
        joint._queued = true;
        _impl->pendingJoints.push_back(&joint);
    }
}

void PhysicsWorld::Forget(Rigidbody2D& body) {
    std::erase(_impl->bodies, &body);
}

void PhysicsWorld::Forget(Collider2D& collider) {
    std::erase(_impl->colliders, &collider);
    std::erase(_impl->pendingColliders, &collider);
    collider._queued = false;
}

void PhysicsWorld::Register(HingeJoint2D& joint) {
    _impl->joints.push_back(&joint);
}

void PhysicsWorld::Forget(HingeJoint2D& joint) {
    std::erase(_impl->joints, &joint);
    std::erase(_impl->pendingJoints, &joint);
    joint._queued = false;
}

void PhysicsWorld::Reset() {
    assert(!_stepping && "the physics world cannot start over during a step");
    std::unique_ptr<Impl> old = std::move(_impl);
    _impl = std::make_unique<Impl>(old->world.GetGravity());
    ContactsChanged();
    Impl& impl = *_impl;

    // Every Box2D object goes with the old world; the components forget theirs first. What was
    // destroyed and waits for its release stays forgotten, so it can no longer touch any world.
    struct Motion {
        Rigidbody2D* body;
        b2Vec2 velocity;
        float angularVelocity;
        bool awake;
    };
    std::vector<Motion> motions;
    for (Rigidbody2D* body : old->bodies) {
        if (body->IsAlive() && body->_body != nullptr)
            motions.push_back({body, body->_body->GetLinearVelocity(), body->_body->GetAngularVelocity(),
                               body->_body->IsAwake()});
        else if (body->IsAlive())
            motions.push_back({body, b2Vec2_zero, 0.0f, true});
        body->ForgetBody();
    }
    for (Collider2D* collider : old->colliders) {
        collider->StopWatching();
        collider->_fixture = nullptr;
        collider->_staticBody = nullptr;
        collider->_owner = nullptr;
        collider->_queued = false;
        if (collider->IsAlive())
            impl.colliders.push_back(collider);
    }
    for (HingeJoint2D* joint : old->joints) {
        joint->_joint = nullptr;
        joint->_queued = false;
        if (joint->IsAlive())
            impl.joints.push_back(joint);
    }
    old.reset();
    _stepCount = 0;

    // Built again in creation order; shapes and joints wait for the next step, as new ones do.
    for (const Motion& motion : motions) {
        impl.bodies.push_back(motion.body);
        motion.body->CreateBody();
        motion.body->_body->SetLinearVelocity(motion.velocity);
        motion.body->_body->SetAngularVelocity(motion.angularVelocity);
        motion.body->_body->SetAwake(motion.awake);
        motion.body->RefreshEnabled();
        motion.body->MarkMassDirty();
    }
    for (Collider2D* collider : impl.colliders)
        if (collider->IsActiveAndEnabled())
            QueueCollider(*collider);
    for (HingeJoint2D* joint : impl.joints)
        if (joint->IsActiveAndEnabled())
            QueueJoint(*joint);
}

void PhysicsWorld::Flush() {
    assert(!_stepping && "the physics world cannot change during a step");
    if (_impl->HasQueued())
        BuildQueued();
}

void PhysicsWorld::BuildQueued() {
    Impl& impl = *_impl;
    // Builds never queue more colliders, but index loops keep that safe should they ever do.
    for (std::size_t i = 0; i < impl.pendingColliders.size(); ++i) {
        Collider2D* collider = impl.pendingColliders[i];
        collider->_queued = false;
        collider->Build();
    }
    impl.pendingColliders.clear();
    for (std::size_t i = 0; i < impl.pendingJoints.size(); ++i) {
        HingeJoint2D* joint = impl.pendingJoints[i];
        joint->_queued = false;
        joint->Build();
    }
    impl.pendingJoints.clear();
    // After the builds, which mark their bodies' masses.
    impl.massDirty = false;
    for (Rigidbody2D* body : impl.bodies)
        if (body->_massDirty)
            body->ApplyMass();
}

const b2World& PhysicsWorld::EngineWorld() {
    Flush();
    return _impl->world;
}

void PhysicsWorld::Step(float deltaTime) {
    assert(!_stepping && "physics steps cannot nest");
    if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime))
        return;
    Impl& impl = *_impl;
    // Only colliders placed by their objects' own transforms can have anything to sync, and each
    // watches its object: while none of those objects moved, no collider needs a look.
    const std::uint64_t moves = GetScene().WatchedTransformChanges();
    if (moves != impl.syncedMoves) {
        impl.syncedMoves = moves;
        for (Collider2D* collider : impl.colliders)
            collider->SyncBeforeStep();
    }
    // What every step of a running course finds: nothing queued.
    if (impl.HasQueued())
        BuildQueued();
    Rigidbody2D::SyncAllBeforeStep(impl.bodies);

    _stepping = true;
    impl.world.Step(deltaTime, VelocityIterations, PositionIterations);
    _stepping = false;
    ++_stepCount;
    ContactsChanged();

    Rigidbody2D::WriteAllBack(impl.bodies);
}

void PhysicsWorld::FixedStep(float deltaTime) {
    if (_autoSimulation)
        Step(deltaTime);
}

void PhysicsWorld::BeforeRender(float alpha) {
    const float t = alpha >= 0.0f ? std::min(alpha, 1.0f) : 0.0f; // NaN reads as 0
    for (Rigidbody2D* body : _impl->bodies)
        if (body->_interpolate)
            body->WriteInterpolated(t);
}

} // namespace host
