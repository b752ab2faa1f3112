// Private to the physics folder: what the physics world holds behind its public face.
#pragma once

#include "host/physics/box2d_bridge.hpp"
#include "host/physics/physics_world.hpp"

#include <cstdint>
#include <vector>

namespace host {

/// Bodies, joints and fixtures Box2D removes on its own (a body's fixtures and joints go with it)
/// are reported here, so their components stop pointing at them.
class PhysicsDestructionListener : public b2DestructionListener {
public:
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;
};

struct PhysicsWorld::Impl {
    explicit Impl(b2Vec2 gravity = b2Vec2(0.0f, -9.81f)) : world(gravity) {
        world.SetDestructionListener(&listener);
        world.SetContinuousPhysics(false);
    }

    bool HasQueued() const { return !pendingColliders.empty() || !pendingJoints.empty() || massDirty; }

    b2World world;
    PhysicsDestructionListener listener;
    // Registration order is creation order; every pass walks these, so runs repeat exactly.
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<HingeJoint2D*> joints;
    std::vector<Collider2D*> pendingColliders;
    std::vector<HingeJoint2D*> pendingJoints;
    // The scene's count of watched objects' moves when the colliders were last synced. A shape placed by
    // its object is watched from the moment it is built where the object stands, so while the counts
    // match no collider has anything to sync; a fresh world's zero costs at most one look too many.
    std::uint64_t syncedMoves = 0;
    bool massDirty = false; // some body's mass waits to be applied
};

} // namespace host
