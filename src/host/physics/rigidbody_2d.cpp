// The dynamic body: its Box2D body, explicit mass, the simulated switch and the pose sync with its object.
#include "host/physics/rigidbody_2d.hpp"

#include "host/physics/collider_2d.hpp"
#include "host/physics/physics_world_impl.hpp"
#include "host/scene/game_object.hpp"
#include "host/scene/scene.hpp"

#include <cassert>
#include <cmath>

namespace host {

void Rigidbody2D::Awake() {
    _world = &GetScene().System<PhysicsWorld>();
    assert(!_world->IsStepping() && "bodies cannot be added during a physics step");
    CreateBody();
    _world->Internals().bodies.push_back(this);
    // Colliders made before this body (static, or parts of a body further up) now belong to it.
    AdoptColliders(Object());
}

void Rigidbody2D::CreateBody() {
    GameObject& object = Object();
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = ToB2(object.Position().XY());
    def.angle = object.Rotation() * DegreesToRadians;
    def.gravityScale = _gravityScale;
    def.linearDamping = _linearDamping;
    def.angularDamping = _angularDamping;
    // Enabled when OnEnable (or a world reset) confirms the object is active.
    def.enabled = false;
    def.userData.pointer = ToUserPointer(this);
    _body = _world->Internals().world.CreateBody(&def);
    _previousPosition = FromB2(_body->GetPosition());
    _previousAngle = _body->GetAngle();
    _writtenVersion = object.TransformVersion();
    KeepPose();
}

void Rigidbody2D::KeepPose() {
    _position = FromB2(_body->GetPosition());
    _rotation = _body->GetAngle() * RadiansToDegrees;
}

void Rigidbody2D::ForgetBody() {
    _body = nullptr;
    _position = Vec2{};
    _rotation = 0.0f;
}

void Rigidbody2D::AdoptColliders(GameObject& object) {
    for (const auto& component : object.Components())
        if (auto* collider = dynamic_cast<Collider2D*>(component.get()))
            if (collider->IsActiveAndEnabled() &&
                collider->Object().GetComponentInParent<Rigidbody2D>() == this)
                _world->QueueCollider(*collider);
    for (const auto& child : object.Children())
        if (child->IsAlive() && child->GetComponent<Rigidbody2D>() == nullptr)
            AdoptColliders(*child);
}

void Rigidbody2D::OnEnable() {
    RefreshEnabled();
}

void Rigidbody2D::OnDisable() {
    RefreshEnabled();
}

void Rigidbody2D::OnDestroy() {
    if (_world == nullptr)
        return;
    assert(!_world->IsStepping() && "bodies cannot be removed during a physics step");
    _world->Forget(*this);
    if (_body != nullptr) {
        // Box2D takes the body's fixtures and joints along and tells their components (goodbye calls);
        // colliders that live on look for another body before the next step.
        b2Body* body = _body;
        ForgetBody();
        _world->Internals().world.DestroyBody(body);
        _world->ContactsChanged();
    }
}

void Rigidbody2D::RefreshEnabled() {
    if (_body == nullptr)
        return;
    assert(!_world->IsStepping() && "bodies cannot be switched during a physics step");
    _body->SetEnabled(_simulated && IsActiveAndEnabled());
    _world->ContactsChanged();
}

void Rigidbody2D::Flush() const {
    if (_world != nullptr)
        _world->Flush();
}

void Rigidbody2D::ApplyMass() {
    _massDirty = false;
    if (_body == nullptr || (!_mass && !_centerOfMass))
        return; // Box2D keeps the area-derived mass up to date by itself
    _body->ResetMassData();
    const float shapeMass = _body->GetMass();
    const b2Vec2 shapeCenter = _body->GetLocalCenter();
    // GetInertia is about the body origin; the shapes' own inertia is about their centroid.
    const float shapeInertia = _body->GetInertia() - shapeMass * b2Dot(shapeCenter, shapeCenter);
    b2MassData data;
    data.mass = _mass.value_or(shapeMass);
    data.center = _centerOfMass ? ToB2(*_centerOfMass) : shapeCenter;
    const float inertia = shapeMass > 0.0f ? shapeInertia * (data.mass / shapeMass) : 0.0f;
    // Box2D takes the inertia about the origin and subtracts m|c|² again; without any rotational
    // inertia of its own the body must not rotate, rather than get the rounding residue of that sum.
    data.I = inertia > 0.0f ? inertia + data.mass * b2Dot(data.center, data.center) : 0.0f;
    _body->SetMassData(&data);
}

void Rigidbody2D::MarkMassDirty() {
    _massDirty = true;
    if (_world != nullptr)
        _world->Internals().massDirty = true;
}

void Rigidbody2D::SetMass(float mass) {
    if (!(mass > 0.0f) || !std::isfinite(mass))
        return;
    _mass = mass;
    MarkMassDirty();
}

float Rigidbody2D::Mass() const {
    Flush();
    return _body != nullptr ? _body->GetMass() : _mass.value_or(0.0f);
}

void Rigidbody2D::SetCenterOfMass(Vec2 local) {
    if (!std::isfinite(local.x) || !std::isfinite(local.y))
        return;
    _centerOfMass = local;
    MarkMassDirty();
}

Vec2 Rigidbody2D::CenterOfMass() const {
    Flush();
    return _body != nullptr ? FromB2(_body->GetLocalCenter()) : _centerOfMass.value_or(Vec2{});
}

Vec2 Rigidbody2D::WorldCenterOfMass() const {
    Flush();
    return _body != nullptr ? FromB2(_body->GetWorldCenter()) : Vec2{};
}

float Rigidbody2D::Inertia() const {
    Flush();
    if (_body == nullptr)
        return 0.0f;
    const b2Vec2 c = _body->GetLocalCenter();
    return _body->GetInertia() - _body->GetMass() * b2Dot(c, c);
}

void Rigidbody2D::SetGravityScale(float scale) {
    _gravityScale = scale;
    if (_body != nullptr)
        _body->SetGravityScale(scale);
}

void Rigidbody2D::SetLinearDamping(float damping) {
    _linearDamping = damping;
    if (_body != nullptr)
        _body->SetLinearDamping(damping);
}

void Rigidbody2D::SetAngularDamping(float damping) {
    _angularDamping = damping;
    if (_body != nullptr)
        _body->SetAngularDamping(damping);
}

void Rigidbody2D::SetInterpolation(bool on) {
    if (on && !_interpolate && _body != nullptr) {
        // Start from where the body is, not from a pose recorded long ago.
        _previousPosition = FromB2(_body->GetPosition());
        _previousAngle = _body->GetAngle();
    }
    _interpolate = on;
}

void Rigidbody2D::SetSimulated(bool simulated) {
    _simulated = simulated;
    RefreshEnabled();
}

void Rigidbody2D::AddTorque(float torque) {
    if (_body != nullptr && std::isfinite(torque))
        _body->ApplyTorque(torque, true);
}

void Rigidbody2D::AddForce(Vec2 force) {
    if (_body != nullptr && std::isfinite(force.x) && std::isfinite(force.y))
        _body->ApplyForceToCenter(ToB2(force), true);
}

Vec2 Rigidbody2D::LinearVelocity() const {
    return _body != nullptr ? FromB2(_body->GetLinearVelocity()) : Vec2{};
}

void Rigidbody2D::SetLinearVelocity(Vec2 velocity) {
    if (_body != nullptr && std::isfinite(velocity.x) && std::isfinite(velocity.y)) {
        _body->SetLinearVelocity(ToB2(velocity));
        _body->SetAwake(true);
    }
}

float Rigidbody2D::AngularVelocity() const {
    return _body != nullptr ? _body->GetAngularVelocity() * RadiansToDegrees : 0.0f;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (_body != nullptr && std::isfinite(degreesPerSecond)) {
        _body->SetAngularVelocity(degreesPerSecond * DegreesToRadians);
        _body->SetAwake(true);
    }
}

bool Rigidbody2D::IsAwake() const {
    return _body != nullptr && _body->IsAwake();
}

bool Rigidbody2D::IsTouchingLayers(int layerMask) const {
    if (_body == nullptr)
        return false;
    const auto mask = static_cast<std::uint32_t>(layerMask);
    for (const b2ContactEdge* edge = _body->GetContactList(); edge != nullptr; edge = edge->next) {
        b2Contact* contact = edge->contact;
        if (!contact->IsTouching())
            continue;
        // The edge's contact joins one of this body's fixtures to one of the other body's.
        b2Fixture* other =
            contact->GetFixtureA()->GetBody() == _body ? contact->GetFixtureB() : contact->GetFixtureA();
        const auto* collider = FromUserPointer<const Collider2D>(other->GetUserData().pointer);
        if (collider != nullptr && (mask & collider->LayerBit()) != 0)
            return true;
    }
    return false;
}

void Rigidbody2D::SyncBeforeStep() {
    if (Object().TransformVersion() != _writtenVersion)
        FollowObject();
    if (_interpolate) {
        _previousPosition = FromB2(_body->GetPosition());
        _previousAngle = _body->GetAngle();
    }
}

// Apart from the pass before a step, which nearly always finds the object where the body left it.
[[gnu::noinline]] void Rigidbody2D::FollowObject() {
    // Game code placed the object: the body follows it, velocity kept.
    GameObject& object = Object();
    const Vec2 position = object.Position().XY();
    const float angle = object.Rotation() * DegreesToRadians;
    _body->SetTransform(ToB2(position), angle);
    _body->SetAwake(true);
    _writtenVersion = object.TransformVersion();
    KeepPose();
}

void Rigidbody2D::WriteBack() {
    KeepPose();
    if (!_body->IsEnabled())
        return;
    GameObject& object = Object();
    object.SetWorldPose(_position, _rotation);
    _writtenVersion = object.TransformVersion();
}

// The passes sit beside the per-body work so that a step's walk over its bodies makes no call per body.
void Rigidbody2D::SyncAllBeforeStep(std::span<Rigidbody2D* const> bodies) {
    for (Rigidbody2D* body : bodies)
        body->SyncBeforeStep();
}

void Rigidbody2D::WriteAllBack(std::span<Rigidbody2D* const> bodies) {
    for (Rigidbody2D* body : bodies)
        body->WriteBack();
}

void Rigidbody2D::WriteInterpolated(float alpha) {
    // A paused body is drawn too: its last interpolated pose may lag the one it stopped at.
    if (!IsActiveAndEnabled())
        return;
    const Vec2 current = FromB2(_body->GetPosition());
    const Vec2 position = _previousPosition + (current - _previousPosition) * alpha;
    const float angle = _previousAngle + (_body->GetAngle() - _previousAngle) * alpha;
    GameObject& object = Object();
    object.SetWorldPose(position, angle * RadiansToDegrees);
    _writtenVersion = object.TransformVersion();
}

} // namespace host
