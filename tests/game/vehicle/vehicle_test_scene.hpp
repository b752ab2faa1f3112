// A bare scene with physics and a long flat ground box (top at y 0), for building vehicles in tests and
// benchmarks without the prototype scene's course and readout.
#pragma once

#include "game/domain/s0_prototype_config.hpp"
#include "game/domain/vehicle_blueprint.hpp"
#include "game/vehicle/prototype_vehicle_factory.hpp"
#include "game/vehicle/vehicle_runtime.hpp"
#include "host/physics/box_collider_2d.hpp"
#include "host/physics/physics_world.hpp"
#include "host/scene/scene.hpp"
#include "host/time/time.hpp"

#include <gtest/gtest.h>

namespace game::test {

class VehicleTestScene : public ::testing::Test {
protected:
    VehicleTestScene() {
        host::GameObject& ground = _scene.CreateObject("Ground");
        ground.SetLocalPosition({10.0f, -0.5f, 0.0f});
        ground.AddComponent<host::BoxCollider2D>().SetSize({60.0f, 1.0f});
    }

    host::Scene& GetScene() { return _scene; }
    host::PhysicsWorld& World() { return _scene.System<host::PhysicsWorld>(); }
    host::Time& GetTime() { return _time; }

    VehicleRuntime& Spawn(const VehicleBlueprint& blueprint, Vec2 position) {
        return PrototypeVehicleFactory::Create(_scene, blueprint, config, position);
    }
    /// The prototype scene's car, by default where that scene drops it.
    VehicleRuntime& SpawnStandard(Vec2 position = {2.0f, 1.3f}) {
        return Spawn(VehicleBlueprint::CreateS0Standard(), position);
    }
    /// Steps the world alone (no component runs), long enough for a dropped car to come to rest.
    void Settle(int steps = 75) {
        for (int i = 0; i < steps; ++i)
            World().Step(config.fixedDeltaTime);
    }
    /// One fixed step as the loop runs it: every component's FixedUpdate, then the physics step.
    void FixedStep() { _scene.RunFixedStep(); }

    S0PrototypeConfig config;

private:
    host::Time _time;
    host::Scene _scene{"VehicleTest", {.time = &_time}};
};

} // namespace game::test
