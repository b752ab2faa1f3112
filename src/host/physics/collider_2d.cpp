// Building a collider's fixture on its body (or its own static body), materials and the touching query.
#include "host/physics/collider_2d.hpp"

#include "host/physics/physics_world_impl.hpp"
#include "host/physics/rigidbody_2d.hpp"
#include "host/scene/game_object.hpp"
#include "host/scene/scene.hpp"

#include <cassert>
#include <cmath>

namespace host {

namespace {

const PhysicsMaterial2D DefaultMaterial;

// A body's frame is its object's world position and rotation without scale.
ShapePlacement PlacementInBody(const GameObject& bodyObject, const GameObject& colliderObject) {
    ShapePlacement placement;
    placement.scale = colliderObject.LossyScale();
    if (&bodyObject == &colliderObject)
        return placement;
    const Vec2 offset = colliderObject.Position().XY() - bodyObject.Position().XY();
    const float bodyAngle = bodyObject.Rotation() * DegreesToRadians;
    const float c = std::cos(bodyAngle);
    const float s = std::sin(bodyAngle);
    placement.center = {c * offset.x + s * offset.y, -s * offset.x + c * offset.y};
    placement.angleRadians = (colliderObject.Rotation() - bodyObject.Rotation()) * DegreesToRadians;
    return placement;
}

} // namespace

void Collider2D::Awake() {
    _world = &GetScene().System<PhysicsWorld>();
    _world->Internals().colliders.push_back(this);
    OnLayerChanged();
}

void Collider2D::OnLayerChanged() {
    _layerBit = 1u << static_cast<unsigned>(Object().Layer());
    _world->ContactsChanged();
}

void Collider2D::OnEnable() {
    _world->QueueCollider(*this);
}

void Collider2D::OnDisable() {
    RemoveShape();
}

void Collider2D::OnDestroy() {
    if (_world == nullptr)
        return;
    RemoveShape();
    _world->Forget(*this);
}

void Collider2D::Rebuild() {
    if (_world != nullptr && IsActiveAndEnabled())
        _world->QueueCollider(*this);
}

void Collider2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
    _material = std::move(material);
    if (_fixture == nullptr)
        return;
    const PhysicsMaterial2D& m = _material ? *_material : DefaultMaterial;
    _fixture->SetFriction(m.friction);
    _fixture->SetRestitution(m.bounciness);
    // Contacts mix the two materials when they begin; the ones already open mix again.
    for (b2ContactEdge* edge = _fixture->GetBody()->GetContactList(); edge != nullptr; edge = edge->next) {
        b2Contact* contact = edge->contact;
        if (contact->GetFixtureA() == _fixture || contact->GetFixtureB() == _fixture) {
            contact->ResetFriction();
            contact->ResetRestitution();
        }
    }
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    return _fixture != nullptr ? _owner : nullptr;
}

bool Collider2D::IsBuilt() const {
    if (_queued)
        _world->Flush();
    return _fixture != nullptr;
}

bool Collider2D::IsTouchingLayers(int layerMask) const {
    if (_fixture == nullptr)
        return false;
    // A wheel is asked after a step (how the car stands) and again before the next one (whether to
    // drive it); between the two nothing a contact depends on can change without the epoch knowing.
    const std::uint64_t epoch = _world->ContactEpoch();
    if (_touchEpoch == epoch && _touchMask == layerMask)
        return _touching;
    _touchEpoch = epoch;
    _touchMask = layerMask;
    _touching = WalkContacts(static_cast<std::uint32_t>(layerMask));
    return _touching;
}

bool Collider2D::WalkContacts(std::uint32_t mask) const {
    for (b2ContactEdge* edge = _fixture->GetBody()->GetContactList(); edge != nullptr; edge = edge->next) {
        b2Contact* contact = edge->contact;
        if (!contact->IsTouching())
            continue;
        b2Fixture* other = nullptr;
        if (contact->GetFixtureA() == _fixture)
            other = contact->GetFixtureB();
        else if (contact->GetFixtureB() == _fixture)
            other = contact->GetFixtureA();
        else
            continue;
        const auto* collider = FromUserPointer<const Collider2D>(other->GetUserData().pointer);
        if (collider != nullptr && (mask & collider->LayerBit()) != 0)
            return true;
    }
    return false;
}

void Collider2D::Build() {
    RemoveShape();
    if (!IsActiveAndEnabled())
        return;
    b2World& world = _world->Internals().world;
    GameObject& object = Object();
    Rigidbody2D* owner = object.GetComponentInParent<Rigidbody2D>();
    if (owner != nullptr && owner->_body == nullptr)
        owner = nullptr;

    b2Body* body = nullptr;
    ShapePlacement placement;
    if (owner != nullptr) {
        body = owner->_body;
        placement = PlacementInBody(owner->Object(), object);
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(object.Position().XY());
        def.angle = object.Rotation() * DegreesToRadians;
        _staticBody = world.CreateBody(&def);
        body = _staticBody;
        placement.scale = object.LossyScale();
    }

    const PhysicsMaterial2D& material = _material ? *_material : DefaultMaterial;
    b2FixtureDef def;
    def.density = 1.0f;
    def.friction = material.friction;
    def.restitution = material.bounciness;
    def.filter.categoryBits = CategoryBitsOf(object.Layer());
    def.userData.pointer = ToUserPointer(this);
    const ColliderShape shape = ShapeAt(placement);
    b2PolygonShape box;
    b2CircleShape circle;
    if (shape.kind == ColliderShape::Kind::Box) {
        box.SetAsBox(shape.halfExtents.x, shape.halfExtents.y, ToB2(shape.center), shape.angleRadians);
        def.shape = &box;
    } else {
        circle.m_radius = shape.radius;
        circle.m_p = ToB2(shape.center);
        def.shape = &circle;
    }
    _fixture = body->CreateFixture(&def);
    _owner = owner;
    _builtVersion = object.TransformVersion();
    // A shape on its body's own object rides with the body; any other is placed by its object's own
    // transform, which game code may change: the world looks at it only when such an object moved.
    if (owner == nullptr || &owner->Object() != &object) {
        object.WatchTransform();
        _watching = true;
    }
    if (owner != nullptr)
        owner->MarkMassDirty();
}

void Collider2D::StopWatching() {
    if (_watching) {
        _watching = false;
        Object().UnwatchTransform();
    }
}

void Collider2D::RemoveShape() {
    StopWatching();
    if (_fixture == nullptr && _staticBody == nullptr)
        return;
    assert(!_world->IsStepping() && "colliders cannot change during a physics step");
    b2World& world = _world->Internals().world;
    b2Fixture* fixture = _fixture;
    // Cleared first, so that the goodbye call of a static body's fixture is recognised as ours.
    _fixture = nullptr;
    _world->ContactsChanged();
    if (_staticBody != nullptr) {
        b2Body* body = _staticBody;
        _staticBody = nullptr;
        world.DestroyBody(body);
    } else if (fixture != nullptr) {
        fixture->GetBody()->DestroyFixture(fixture);
        if (_owner != nullptr)
            _owner->MarkMassDirty();
    }
    _owner = nullptr;
}

void Collider2D::OnFixtureGone() {
    // The body went (its component destroyed); a collider that lives on finds another one.
    StopWatching();
    _fixture = nullptr;
    _owner = nullptr;
    if (IsActiveAndEnabled())
        _world->QueueCollider(*this);
}

void Collider2D::SyncBeforeStep() {
    if (_fixture == nullptr)
        return;
    const GameObject& object = Object();
    if (object.TransformVersion() == _builtVersion)
        return;
    if (_staticBody != nullptr) {
        _staticBody->SetTransform(ToB2(object.Position().XY()), object.Rotation() * DegreesToRadians);
        _builtVersion = object.TransformVersion();
    } else if (_owner != nullptr && &_owner->Object() != &object) {
        // Game code moved a part relative to its body; the body's own object moves every step.
        _world->QueueCollider(*this);
    }
}

} // namespace host
