// Same creation order and same inputs: bit-identical poses, run after run.
#include "fixtures/physics_test_vehicle.hpp"
#include "physics_test_scene.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace host {
namespace {

std::vector<BodyState> RunHeavyVehicle(int steps) {
    PhysicsTestScene t;
    const fixtures::TestVehicleLayout layout = fixtures::HeavyTestVehicle();
    fixtures::BuildTestRoad(t.scene, layout);
    const fixtures::HostTestVehicle vehicle = fixtures::BuildTestVehicle(t.scene, layout);
    for (int i = 0; i < steps; ++i) {
        t.Steps(1);
        t.scene.RunBeforeRender(0.5f); // interpolated writes must not feed back into the run
    }
    std::vector<BodyState> states;
    std::vector<Ref<Rigidbody2D>> bodies = vehicle.wheels;
    bodies.insert(bodies.begin(), vehicle.frame);
    for (const Ref<Rigidbody2D>& body : bodies)
        states.push_back(
            {body->Position(), body->Rotation(), body->LinearVelocity(), body->AngularVelocity()});
    return states;
}

TEST(PhysicsDeterminism, TwoFreshScenesBuiltAlikeGiveBitIdenticalPoses) {
    const std::vector<BodyState> first = RunHeavyVehicle(300);
    const std::vector<BodyState> second = RunHeavyVehicle(300);
    ASSERT_EQ(first.size(), 7u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].position, second[i].position) << "body " << i;
        EXPECT_EQ(first[i].rotation, second[i].rotation) << "body " << i;
        EXPECT_EQ(first[i].velocity, second[i].velocity) << "body " << i;
        EXPECT_EQ(first[i].spin, second[i].spin) << "body " << i;
    }
    // The vehicle really drove: it landed and rolled forward on its wheels.
    EXPECT_GT(first[0].position.x, 4.0f);
    EXPECT_NEAR(first[1].position.y, 0.3f, 0.05f);
}

} // namespace
} // namespace host
