// Object transforms, activation, children and components.
#include "host/scene/game_object.hpp"

#include "host/scene/scene.hpp"

#include <algorithm>
#include <cassert>

namespace host {

GameObject::GameObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)) {}

void GameObject::SetLayer(int layer) {
    // Layers run from 0 to 31, so 40 becomes 31. Comparing after the clamp means that setting 40
    // on an object already at 31 notifies nobody.
    const int clamped = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
    if (clamped == _layer)
        return;
    _layer = clamped;
    // Colliders keep their object's layer at hand: contact queries read it for every touching pair.
    for (const auto& c : _components)
        c->OnLayerChanged();
}

GameObject::~GameObject() {
    // Children go first so that a child's components never outlive the parent they may point at.
    _children.clear();
    _components.clear();
}

// Searches direct children only, in order, and skips those already marked destroyed, which may
// still be in the list.
GameObject* GameObject::FindChild(std::string_view name) const {
    for (const auto& child : _children)
        if (!child->_destroyed && child->_name == name)
            return child.get();
    return nullptr;
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPose) {
    if (parent == _parent)
        return;
    // The kept world frames count moves on their scene's clock: a family never spans two scenes.
    assert((parent == nullptr || &parent->GetScene() == _scene) && "an object stays in its scene");
    for (const GameObject* p = parent; p != nullptr; p = p->_parent)
        assert(p != this && "an object cannot become its own descendant");
    // The world pose must be read before the move, because both calls walk up through _parent.
    const Vec3 worldPosition = Position();
    const float worldRotation = Rotation();

    auto& from = _parent != nullptr ? _parent->_children : _scene->_roots;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& o) { return o.get() == this; });
    assert(it != from.end());
    // Ownership is taken out before the erase; erasing the entry while it still held the pointer
    // would destroy this very object.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    _parent = parent;
    (parent != nullptr ? parent->_children : _scene->_roots).push_back(std::move(self));
    // Stamped even when the local pose stays the same: world frames kept by this object or its
    // descendants were built through the old parent.
    _placedAt = ++_scene->_transformClock;

    if (keepWorldPose) {
        // These now convert against the new parent. Only position and rotation are kept; the world
        // scale may change with the parent.
        SetPosition(worldPosition);
        SetRotation(worldRotation);
    }
    // The new parent may be inactive where the old one was active, or the reverse.
    _scene->RefreshActivation(*this);
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o != nullptr; o = o->_parent)
        if (!o->_activeSelf || o->_destroyed)
            return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active)
        return;
    _activeSelf = active;
    if (!_destroyed)
        _scene->RefreshActivation(*this);
}

// Every write to the local pose or scale must end here, or the local matrix and kept world frames
// go stale. Children are not visited: they notice the new stamp when they walk up their parents.
void GameObject::TouchTransform() {
    _localDirty = true;
    ++_transformVersion;
    _placedAt = ++_scene->_transformClock;
    if (_transformWatchers != 0)
        ++_scene->_watchedTransformChanges;
}

void GameObject::UnwatchTransform() {
    assert(_transformWatchers > 0 && "an object is unwatched once per watch");
    --_transformWatchers;
}

void GameObject::SetLocalPosition(Vec3 position) {
    _localPosition = position;
    TouchTransform();
}

void GameObject::SetLocalRotation(float degrees) {
    _localRotation = degrees;
    TouchTransform();
}

void GameObject::SetLocalScale(Vec2 scale) {
    _localScale = scale;
    TouchTransform();
}

const Affine2D& GameObject::LocalMatrix() const {
    if (_localDirty) {
        _localMatrix = Affine2D::FromTrs(_localPosition.XY(), _localRotation, _localScale);
        _localDirty = false;
    }
    return _localMatrix;
}

// The kept frame holds as long as nothing from here up to the root was placed since it was built.
// Moves elsewhere in the scene advance the clock but do not invalidate it.
const GameObject::WorldFrame& GameObject::CachedWorldFrame() const {
    if (_worldFrameAt == 0)
        return MakeWorldFrame();
    for (const GameObject* o = this; o != nullptr; o = o->_parent)
        if (o->_placedAt >= _worldFrameAt)
            return MakeWorldFrame();
    return _worldFrame;
}

// Apart from the check above, so that the writes of a steady parent's children take the short path.
[[gnu::noinline]] const GameObject::WorldFrame& GameObject::MakeWorldFrame() const {
    _worldFrame.worldToLocal = LocalToWorld().Inverse();
    _worldFrame.rotation = Rotation();
    // One past the clock: a frame built at clock 7 is marked 8, so stamps up to 7 leave it valid
    // and the next move, stamped 8, makes it stale. It also keeps the mark from being 0, which
    // means never built.
    _worldFrameAt = _scene->_transformClock + 1;
    return _worldFrame;
}

Affine2D GameObject::LocalToWorld() const {
    if (_parent == nullptr)
        return LocalMatrix();
    // The local matrix applies first, then the parent's, so the order of the factors matters.
    return _parent->LocalToWorld() * LocalMatrix();
}

float GameObject::WorldZ() const {
    float z = 0.0f;
    for (const GameObject* o = this; o != nullptr; o = o->_parent)
        z += o->_localPosition.z;
    return z;
}

Vec3 GameObject::Position() const {
    const float z = WorldZ();
    if (_parent == nullptr)
        return {_localPosition.XY(), z};
    return {_parent->LocalToWorld().TransformPoint(_localPosition.XY()), z};
}

void GameObject::SetPosition(Vec3 world) {
    if (_parent == nullptr) {
        SetLocalPosition(world);
        return;
    }
    // With an unrotated, unscaled parent at (10, 0), world (12, 0) becomes local (2, 0). Depth is
    // a plain sum along the parents, so it is only subtracted.
    const Vec2 local = _parent->CachedWorldFrame().worldToLocal.TransformPoint(world.XY());
    SetLocalPosition({local, world.z - _parent->WorldZ()});
}

float GameObject::Rotation() const {
    float degrees = 0.0f;
    for (const GameObject* o = this; o != nullptr; o = o->_parent)
        degrees += o->_localRotation;
    return degrees;
}

// Angles add up along the parents without wrapping: 90 in the world under a parent at 30 is stored
// as 60.
void GameObject::SetRotation(float worldDegrees) {
    SetLocalRotation(_parent == nullptr ? worldDegrees : worldDegrees - _parent->Rotation());
}

// Writes position and rotation with a single touch, so watchers count one change and not two. The
// local z is left as it is.
void GameObject::SetWorldPose(Vec2 position, float rotationDegrees) {
    if (_parent == nullptr) {
        _localPosition.x = position.x;
        _localPosition.y = position.y;
        _localRotation = rotationDegrees;
        TouchTransform();
        return;
    }
    // The car's bodies write through here every step under a parent that stays put during a run.
    const WorldFrame& parent = _parent->CachedWorldFrame();
    const Vec2 local = parent.worldToLocal.TransformPoint(position);
    _localPosition.x = local.x;
    _localPosition.y = local.y;
    _localRotation = rotationDegrees - parent.rotation;
    TouchTransform();
}

// A plain product per axis that ignores rotation: a parent at (2, 3) and a child at (0.5, 1) give
// (1, 3).
Vec2 GameObject::LossyScale() const {
    Vec2 scale{1.0f, 1.0f};
    for (const GameObject* o = this; o != nullptr; o = o->_parent) {
        scale.x *= o->_localScale.x;
        scale.y *= o->_localScale.y;
    }
    return scale;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Object and host are set before Awake, which may already use them. The reference stays valid
    // if Awake attaches more components, as only the owning pointers move when the list grows.
    c._object = this;
    c._host = &_scene->Host();
    _components.push_back(std::move(component));
    _scene->Register(c);
    c.Awake();
    // Awake may have destroyed the component, which must then not be enabled.
    if (!c._destroyed)
        _scene->RefreshComponent(c);
}

} // namespace host
