// The hinge's revolute joint, built lazily between this object's body and the connected one.
#include "host/physics/hinge_joint_2d.hpp"

#include "host/physics/physics_world_impl.hpp"
#include "host/physics/rigidbody_2d.hpp"
#include "host/scene/game_object.hpp"
#include "host/scene/scene.hpp"

#include <cassert>
#include <cmath>

namespace host {

// Keeps one revolute joint in step with the hinge's settings. Enabling the hinge or calling a
// setter only queues it; the world's next flush or step calls Build, which drops the old joint and
// makes a new one from the bodies' current poses. Disabling removes the joint at once.
void HingeJoint2D::Awake() {
    _world = &GetScene().System<PhysicsWorld>();
    _world->Register(*this);
}

void HingeJoint2D::OnEnable() {
    Rebuild();
}

void HingeJoint2D::OnDisable() {
    RemoveJoint();
}

void HingeJoint2D::OnDestroy() {
    // Without a world the hinge was never registered, so there is nothing to undo.
    if (_world == nullptr)
        return;
    RemoveJoint();
    _world->Forget(*this);
}

void HingeJoint2D::Rebuild() {
    if (_world != nullptr && IsActiveAndEnabled())
        _world->QueueJoint(*this);
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
    _connected = body;
    Rebuild();
}

void HingeJoint2D::SetAnchor(Vec2 local) {
    if (!std::isfinite(local.x) || !std::isfinite(local.y))
        return;
    _anchor = local;
    Rebuild();
}

void HingeJoint2D::SetConnectedAnchor(Vec2 local) {
    if (!std::isfinite(local.x) || !std::isfinite(local.y))
        return;
    _connectedAnchor = local;
    Rebuild();
}

void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool on) {
    _autoConfigure = on;
    Rebuild();
}

void HingeJoint2D::SetEnableCollision(bool on) {
    _enableCollision = on;
    Rebuild();
}

bool HingeJoint2D::IsJointed() const {
    // Only QueueJoint sets the flag, so _world is non-null here.
    if (_queued)
        _world->Flush();
    return _joint != nullptr;
}

// Does not flush: while a rebuild is queued, this still reads the old joint, or 0 without one.
float HingeJoint2D::JointAngle() const {
    if (_joint == nullptr)
        return 0.0f;
    return static_cast<const b2RevoluteJoint*>(_joint)->GetJointAngle() * RadiansToDegrees;
}

void HingeJoint2D::Build() {
    RemoveJoint();
    // A hinge disabled after queueing stays in the queue, so it must be turned away here.
    if (!IsActiveAndEnabled())
        return;
    Rigidbody2D* own = Object().GetComponent<Rigidbody2D>();
    Rigidbody2D* other = _connected.Get();
    if (own == nullptr || other == nullptr || own == other || own->_body == nullptr ||
        other->_body == nullptr)
        return;
    b2Body* bodyA = own->_body;
    b2Body* bodyB = other->_body;
    // Overwrites any anchor set by hand. With unrotated bodies at (2, 0) and (5, 0), anchor (1, 0)
    // gives (-2, 0).
    if (_autoConfigure)
        _connectedAnchor = FromB2(bodyB->GetLocalPoint(bodyA->GetWorldPoint(ToB2(_anchor))));

    b2RevoluteJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.localAnchorA = ToB2(_anchor);
    def.localAnchorB = ToB2(_connectedAnchor);
    // Makes the present pose angle zero: bodies at 10° and 40° store 30°, so turning the second to
    // 55° reads 15°.
    def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
    def.collideConnected = _enableCollision;
    def.enableLimit = false;
    def.enableMotor = false;
    // Lets the destruction listener find this hinge and clear _joint when Box2D removes the joint
    // along with a body.
    def.userData.pointer = ToUserPointer(this);
    _joint = _world->Internals().world.CreateJoint(&def);
}

void HingeJoint2D::RemoveJoint() {
    if (_joint == nullptr)
        return;
    assert(!_world->IsStepping() && "joints cannot change during a physics step");
    b2Joint* joint = _joint;
    _joint = nullptr;
    _world->Internals().world.DestroyJoint(joint);
}

} // namespace host
