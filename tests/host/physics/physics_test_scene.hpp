// A scene with its own clock for physics tests, stepped the way the runtime steps it.
#pragma once

#include "host/physics/box_collider_2d.hpp"
#include "host/physics/circle_collider_2d.hpp"
#include "host/physics/hinge_joint_2d.hpp"
#include "host/physics/physics_world.hpp"
#include "host/physics/rigidbody_2d.hpp"
#include "host/scene/scene.hpp"
#include "host/time/time.hpp"

#include <string>

namespace host {

/// A body's pose and motion, compared bit for bit by the determinism tests.
struct BodyState {
    Vec2 position;
    float rotation;
    Vec2 velocity;
    float spin;
    bool operator==(const BodyState&) const = default;
};

struct PhysicsTestScene {
    Time time;
    Scene scene{"t", HostServices{&time}};

    PhysicsWorld& World() { return scene.System<PhysicsWorld>(); }

    /// Fixed steps as the frame loop runs them: components, physics, then the safe point.
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            scene.RunFixedStep();
    }

    /// A static box whose top face lies at y = top.
    BoxCollider2D& AddGround(float top, float width = 20.0f, int layer = 0, std::string name = "Ground") {
        GameObject& ground = scene.CreateObject(std::move(name));
        ground.SetLayer(layer);
        ground.SetPosition({0.0f, top - 0.5f, 0.0f});
        auto& collider = ground.AddComponent<BoxCollider2D>();
        collider.SetSize({width, 1.0f});
        return collider;
    }

    Rigidbody2D& AddBody(std::string name, Vec2 position, GameObject* parent = nullptr) {
        GameObject& object = scene.CreateObject(std::move(name), parent);
        object.SetPosition({position.x, position.y, 0.0f});
        return object.AddComponent<Rigidbody2D>();
    }
};

} // namespace host
