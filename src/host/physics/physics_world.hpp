// The scene's 2D rigid-body world: steps once per fixed step and keeps bodies and scene objects in sync.
#pragma once

#include "host/math/vec2.hpp"
#include "host/scene/scene_system.hpp"

#include <cstdint>
#include <memory>

class b2World;

namespace host {

class Collider2D;
class HingeJoint2D;
class Rigidbody2D;

/// Created on first use by the scene's physics components (scene.System<PhysicsWorld>()).
/// Gravity (0, −9.81), 8 velocity and 3 position iterations, discrete collision detection.
///
/// A step, in order: colliders whose object game code moved are rebuilt (children of a body) or moved
/// (static colliders); queued fixtures and joints are built and explicit masses re-applied; bodies whose
/// object game code moved are teleported there; the world advances; every enabled body writes its pose
/// back to its object. Same creation order and same inputs give bit-identical runs.
class PhysicsWorld : public SceneSystem {
public:
    static constexpr int VelocityIterations = 8;
    static constexpr int PositionIterations = 3;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    /// On by default: the world advances in every fixed step of the scene. Off: only Step moves it.
    void SetAutoSimulation(bool on) { _autoSimulation = on; }
    bool AutoSimulation() const { return _autoSimulation; }

    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);

    /// Advances the world by deltaTime seconds (ignored unless positive and finite).
    void Step(float deltaTime);
    /// Builds what components queued (fixtures, joints, masses); Step does this first. Reads that
    /// depend on the built shapes (mass, inertia, joint state) call it themselves.
    void Flush();
    /// Starts the simulation over in a new, empty world, so that what is built from now on runs bit for
    /// bit as it would in a freshly made scene: the engine's proxy ids, contact order and solver history
    /// begin again. Destroyed bodies, colliders and joints leave at once. Live ones are built again, in
    /// the order they were made, from where their objects stand, keeping their velocities but no
    /// contacts. The step count starts at zero. Not during a step.
    void Reset();
    /// True only inside Step's world update; nothing may change the world then.
    bool IsStepping() const { return _stepping; }
    long StepCount() const { return _stepCount; }

    /// The engine's own world with everything queued built, as the next step would advance it. Only for
    /// benchmarks and tests that set the scene beside bare Box2D; game code never needs it.
    const b2World& EngineWorld();

    void FixedStep(float deltaTime) override;
    /// Writes the interpolated pose of every interpolated body to its object.
    void BeforeRender(float alpha) override;

private:
    friend class Collider2D;
    friend class HingeJoint2D;
    friend class Rigidbody2D;
    struct Impl;

    Impl& Internals() { return *_impl; }
    void QueueCollider(Collider2D& collider);
    void QueueJoint(HingeJoint2D& joint);
    void Forget(Rigidbody2D& body);
    void Forget(Collider2D& collider);
    void Forget(HingeJoint2D& joint);
    void Register(HingeJoint2D& joint);
    void BuildQueued();
    /// Changes whenever the answer of a contact query may have: every step, and every body or shape that
    /// goes, switches off or changes layer between steps. Never repeats, across a reset too.
    std::uint64_t ContactEpoch() const { return _contactEpoch; }
    void ContactsChanged() { ++_contactEpoch; }

    std::unique_ptr<Impl> _impl;
    bool _autoSimulation = true;
    bool _stepping = false;
    long _stepCount = 0;
    std::uint64_t _contactEpoch = 0;
};

} // namespace host
