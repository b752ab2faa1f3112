// The shape of a body (or a piece of static course) that collides, with its material and contact query.
#pragma once

#include "host/math/vec2.hpp"
#include "host/physics/physics_material_2d.hpp"
#include "host/scene/component.hpp"

#include <cstdint>
#include <memory>

// Opaque here: only the physics folder's sources see the engine's types.
class b2Body;
class b2Fixture;

namespace host {

class PhysicsWorld;
class Rigidbody2D;

/// Where a collider's shape sits in the frame of the body that carries it.
struct ShapePlacement {
    Vec2 center;
    float angleRadians = 0.0f;
    Vec2 scale{1.0f, 1.0f};
};

/// A collider's shape in the frame of its body, for the physics world to build.
struct ColliderShape {
    enum class Kind : std::uint8_t { Box, Circle };
    Kind kind = Kind::Box;
    Vec2 center;
    float angleRadians = 0.0f;
    Vec2 halfExtents;    // a box's
    float radius = 0.0f; // a circle's
};

/// A collider belongs to the nearest Rigidbody2D on its object or up its parent chain; with none it is
/// static, on a static body of its own at its object's world pose. A collider on a child of the body's
/// object is placed by that child's transform relative to the body (scale included). Its shape is built
/// lazily, before the next step or the next read that needs it, and rebuilt when its size changes or
/// when game code moves its own object. Moving an intermediate parent or re-parenting the object is not
/// picked up. Disabling the collider or its object removes the shape until it is enabled again.
class Collider2D : public Component {
public:
    /// Null gives the default material (friction 0.4, bounciness 0).
    void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);
    const std::shared_ptr<PhysicsMaterial2D>& SharedMaterial() const { return _material; }

    /// Whether this collider touches, as of the latest step, a collider whose object's layer is in
    /// layerMask (bit n = layer n).
    bool IsTouchingLayers(int layerMask = ~0) const;
    /// The body this collider is part of, null while it is static (or not built yet).
    Rigidbody2D* AttachedRigidbody() const;
    /// Whether the shape currently exists in the world.
    bool IsBuilt() const;
    /// Its object's layer as a mask bit (bit n = layer n).
    std::uint32_t LayerBit() const { return _layerBit; }

protected:
    Collider2D() = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLayerChanged() override;

    /// Asks for the shape to be built again (after a size change).
    void Rebuild();
    /// The shape where the placement puts it, with the sizes the physics can take.
    virtual ColliderShape ShapeAt(const ShapePlacement& placement) const = 0;

private:
    friend class PhysicsDestructionListener;
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    void Build();
    bool WalkContacts(std::uint32_t mask) const;
    void RemoveShape();
    void OnFixtureGone();
    void SyncBeforeStep();
    void StopWatching();

    PhysicsWorld* _world = nullptr;
    b2Fixture* _fixture = nullptr;
    b2Body* _staticBody = nullptr; // owned when the collider is static
    Rigidbody2D* _owner = nullptr; // valid while _fixture is on its body
    bool _queued = false;
    bool _watching = false; // watches its object's transform while the shape is placed by it
    std::uint64_t _builtVersion = 0;
    std::uint32_t _layerBit = 1;
    // The latest contact query, good while the world's contact epoch stays.
    mutable std::uint64_t _touchEpoch = ~std::uint64_t{0};
    mutable int _touchMask = 0;
    mutable bool _touching = false;
    std::shared_ptr<PhysicsMaterial2D> _material;
};

} // namespace host
