// A free hinge pinning one body to another: a wheel's axle on the frame.
#pragma once

#include "host/math/vec2.hpp"
#include "host/scene/component.hpp"
#include "host/scene/ref.hpp"

class b2Joint;

namespace host {

class PhysicsWorld;
class Rigidbody2D;

/// Sits on a body's object and joins that body to ConnectedBody at Anchor (in this body's frame) and
/// ConnectedAnchor (in the connected body's frame). No motor, no limits. The jointed bodies do not
/// collide with each other unless EnableCollision is set. The joint is built lazily, before the next
/// step or the next IsJointed; when either body goes, the joint goes with it and IsJointed reads false.
/// Without a connected body the hinge holds nothing.
class HingeJoint2D : public Component {
public:
    void SetConnectedBody(Rigidbody2D* body);
    Rigidbody2D* ConnectedBody() const { return _connected.Get(); }
    void SetAnchor(Vec2 local);
    Vec2 Anchor() const { return _anchor; }
    void SetConnectedAnchor(Vec2 local);
    /// When automatic configuration is on, this is where the anchor lay on the connected body when the
    /// joint was built.
    Vec2 ConnectedAnchor() const { return _connectedAnchor; }
    /// Off by default: ConnectedAnchor is used as set.
    void SetAutoConfigureConnectedAnchor(bool on);
    bool AutoConfigureConnectedAnchor() const { return _autoConfigure; }
    void SetEnableCollision(bool on);
    bool EnableCollision() const { return _enableCollision; }

    /// Whether the joint currently exists in the world.
    bool IsJointed() const;
    /// The angle of the connected body relative to this one, in degrees, since the joint was built.
    float JointAngle() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsDestructionListener;
    friend class PhysicsWorld;

    void Rebuild();
    void Build();
    void RemoveJoint();

    PhysicsWorld* _world = nullptr;
    b2Joint* _joint = nullptr;
    Ref<Rigidbody2D> _connected;
    Vec2 _anchor;
    Vec2 _connectedAnchor;
    bool _autoConfigure = false;
    bool _enableCollision = false;
    bool _queued = false;
};

} // namespace host
