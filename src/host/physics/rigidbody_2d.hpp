// A dynamic 2D rigid body on a scene object: the frame of a vehicle, a wheel.
#pragma once

#include "host/math/vec2.hpp"
#include "host/scene/component.hpp"

#include <cstdint>
#include <optional>
#include <span>

class b2Body;

namespace host {

class PhysicsWorld;

/// The body exists from the moment the component is added, at its object's world position and
/// rotation, and is removed when the component (or its object) is destroyed, taking its joints along.
/// Its frame is the object's world position and rotation, unscaled; "local" below means that frame.
/// Colliders on the object and on its descendants (down to the next body) are its shapes.
///
/// Pose: after each step a simulated body writes its pose to its object; when game code moves the object
/// instead, the body is teleported there (velocity kept) before the next step. Position, Rotation and
/// the velocities always read the physics state, never the interpolated rendering pose.
///
/// Mass: without SetMass the mass comes from the collider areas at density 1. With SetMass (and/or
/// SetCenterOfMass) the value is kept and re-applied whenever the colliders change; the rotational
/// inertia is the colliders' own, about their centroid, scaled to the set mass.
class Rigidbody2D : public Component {
public:
    /// Non-positive or non-finite masses are ignored.
    void SetMass(float mass);
    float Mass() const;
    /// Local centre of mass; non-finite values are ignored.
    void SetCenterOfMass(Vec2 local);
    Vec2 CenterOfMass() const;
    Vec2 WorldCenterOfMass() const;
    /// Rotational inertia about the centre of mass (kg·m²).
    float Inertia() const;

    void SetGravityScale(float scale);
    float GravityScale() const { return _gravityScale; }
    void SetLinearDamping(float damping);
    float LinearDamping() const { return _linearDamping; }
    void SetAngularDamping(float damping);
    float AngularDamping() const { return _angularDamping; }

    /// When on, the object shows the pose interpolated between the last two steps at render time.
    void SetInterpolation(bool on);
    bool Interpolation() const { return _interpolate; }

    /// Off: the body stands still where it is, keeps its velocity, and collides with nothing until it
    /// is switched on again. Switching joined bodies together is what pausing a vehicle does.
    void SetSimulated(bool simulated);
    bool Simulated() const { return _simulated; }

    /// Torque (N·m, counter-clockwise positive) for the coming step only; re-apply it every step.
    void AddTorque(float torque);
    /// Force (N) at the centre of mass for the coming step only.
    void AddForce(Vec2 force);

    Vec2 Position() const { return _position; }
    /// Degrees, counter-clockwise, not wrapped: a body that turned twice reads 720.
    float Rotation() const { return _rotation; }
    Vec2 LinearVelocity() const;
    void SetLinearVelocity(Vec2 velocity);
    /// Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    bool IsAwake() const;
    /// Whether any collider built on this body touches a collider on one of `layerMask`'s layers (bit n:
    /// layer n) after the latest step: what asking each of its colliders would answer, in one walk of
    /// the body's contacts.
    bool IsTouchingLayers(int layerMask) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Collider2D;
    friend class HingeJoint2D;
    friend class PhysicsWorld;

    void CreateBody();
    void RefreshEnabled();
    void ApplyMass();
    void MarkMassDirty();
    void SyncBeforeStep();
    void FollowObject();
    void WriteBack();
    void KeepPose();
    void ForgetBody();
    /// A step's passes over the world's bodies, in its order: before the world advances, and after.
    static void SyncAllBeforeStep(std::span<Rigidbody2D* const> bodies);
    static void WriteAllBack(std::span<Rigidbody2D* const> bodies);
    void WriteInterpolated(float alpha);
    void AdoptColliders(GameObject& object);
    void Flush() const;

    PhysicsWorld* _world = nullptr;
    b2Body* _body = nullptr;
    std::optional<float> _mass;
    std::optional<Vec2> _centerOfMass;
    float _gravityScale = 1.0f;
    float _linearDamping = 0.0f;
    float _angularDamping = 0.0f;
    bool _interpolate = false;
    bool _simulated = true;
    bool _massDirty = false;
    Vec2 _previousPosition;
    float _previousAngle = 0.0f;
    std::uint64_t _writtenVersion = 0;
    // The body's pose as Box2D holds it, bit for bit, so that the game's many reads of it each step
    // cost no call. Box2D moves a body only when it is created, placed or stepped, and each of those
    // keeps the pose again; without a body it reads as the origin.
    Vec2 _position;
    float _rotation = 0.0f;
};

} // namespace host
