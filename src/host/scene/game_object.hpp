// Named scene objects with parent-child transforms, activation and components.
#pragma once

#include "host/math/affine2d.hpp"
#include "host/math/vec2.hpp"
#include "host/scene/component.hpp"
#include "host/scene/ref.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

class Scene;

/// An object owns its components and its children. Transforms are local to the parent:
/// position (x, y, z), rotation about z in degrees (counter-clockwise), scale (x, y).
/// World z is the parent's world z plus the local z; it only orders drawing.
class GameObject : public Trackable {
public:
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Scene& GetScene() const { return *_scene; }
    GameObject* Parent() const { return _parent; }
    /// Every child in order, including ones destroyed this frame until the next safe point frees
    /// them (they read !IsAlive()).
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }
    /// The first live child with this name, or null.
    GameObject* FindChild(std::string_view name) const;
    /// Moves this object under another parent (null: the scene root). The local transform is kept
    /// unless keepWorldPose is set, in which case the world pose is kept.
    void SetParent(GameObject* parent, bool keepWorldPose = false);

    /// The physics layer (0..31) its colliders are on; 0 is the default layer.
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    // Activation: the object's own flag, and the effective state through its parents.
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Local transform.
    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 position);
    float LocalRotation() const { return _localRotation; }
    void SetLocalRotation(float degrees);
    Vec2 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec2 scale);

    // World transform.
    Affine2D LocalToWorld() const;
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    /// World rotation in degrees: the sum of the rotations up the chain (exact for positive scales).
    float Rotation() const;
    void SetRotation(float worldDegrees);
    /// Sets world position and rotation in one go (what physics bodies write back each step).
    void SetWorldPose(Vec2 position, float rotationDegrees);
    Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().TransformPoint(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return LocalToWorld().Inverse().TransformPoint(world); }
    Vec2 LossyScale() const;

    // Components.
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *owned;
        Attach(std::move(owned));
        return component;
    }
    /// The first live component of type T (or derived), or null.
    template <class T> T* GetComponent() const {
        for (const auto& c : _components)
            if (!c->_destroyed)
                if (auto* typed = dynamic_cast<T*>(c.get()))
                    return typed;
        return nullptr;
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o != nullptr; o = o->_parent)
            if (T* c = o->GetComponent<T>())
                return c;
        return nullptr;
    }
    /// Components of type T (or derived) on this object and all its descendants, depth first in child
    /// order. Destroyed ones are left out, and so is everything on objects that are inactive in the
    /// hierarchy unless includeInactive is set.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        if (includeInactive || ActiveInHierarchy())
            CollectInChildren(found, includeInactive);
        return found;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    /// Rises whenever this object's own local transform is set, so a physics body can tell that
    /// game code moved its object (parents' changes are not counted).
    std::uint64_t TransformVersion() const { return _transformVersion; }
    /// While an object has watchers, every change of its own transform also raises its scene's
    /// WatchedTransformChanges, so a system that keeps state placed by a few objects can tell with one
    /// comparison that none of them moved. Each watcher unwatches once.
    void WatchTransform() { ++_transformWatchers; }
    void UnwatchTransform();

private:
    friend class Scene;
    GameObject(Scene& scene, std::string name);

    template <class T> void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (_destroyed)
            return;
        for (const auto& c : _components)
            if (!c->_destroyed)
                if (auto* typed = dynamic_cast<T*>(c.get()))
                    found.push_back(typed);
        for (const auto& child : _children)
            if (includeInactive || child->_activeSelf)
                child->CollectInChildren(found, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component);
    void TouchTransform();
    const Affine2D& LocalMatrix() const;
    /// What placing a child by a world pose needs of this object's world frame.
    struct WorldFrame {
        Affine2D worldToLocal;
        float rotation = 0.0f; // Rotation()
    };
    /// Kept until this object or one above it is moved or re-parented; the same values, bit for
    /// bit, as computing them afresh.
    const WorldFrame& CachedWorldFrame() const;
    const WorldFrame& MakeWorldFrame() const;
    /// Position().z without the rest of the position.
    float WorldZ() const;

    Scene* _scene;
    std::string _name;
    GameObject* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    int _layer = 0;
    bool _destroyed = false;
    bool _released = false;

    Vec3 _localPosition;
    float _localRotation = 0.0f;
    Vec2 _localScale{1.0f, 1.0f};
    mutable Affine2D _localMatrix;
    mutable bool _localDirty = true;
    std::uint64_t _transformVersion = 0;
    std::uint32_t _transformWatchers = 0;
    // The scene's transform clock when this object's own transform or parent last changed.
    std::uint64_t _placedAt = 0;
    mutable WorldFrame _worldFrame;
    // One past the clock when _worldFrame was made (0: never); valid while nothing up the chain,
    // this object included, was placed at or after it.
    mutable std::uint64_t _worldFrameAt = 0;
};

} // namespace host
