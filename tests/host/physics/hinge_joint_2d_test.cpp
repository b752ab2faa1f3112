// Hinges between bodies, and removing bodies, colliders and joints in the middle of a frame.
#include "fixtures/physics_test_vehicle.hpp"
#include "physics_test_scene.hpp"

#include <functional>
#include <gtest/gtest.h>

namespace host {
namespace {

// Checks a hinge in three ways on scenes stepped by hand. A small rig of one frame and one wheel
// shows that the joint holds under torque without the two bodies colliding, and that automatic
// configuration works out the connected anchor. A full fixture vehicle is then taken apart from
// inside the fixed step, where weak handles show what is gone and what lives on.
struct Axle {
    Rigidbody2D* frame;
    Rigidbody2D* wheel;
    CircleCollider2D* tyre;
    HingeJoint2D* hinge;
};

// The wheel overlaps the frame's box; only the hinge's collision switch keeps them from pushing apart.
Axle BuildAxle(PhysicsTestScene& t) {
    GameObject& root = t.scene.CreateObject("Vehicle");
    root.SetPosition({0.0f, 1.0f, 0.0f});
    Rigidbody2D& frame = t.AddBody("MainBody", {0.0f, 1.0f}, &root);
    // Layer 5 sets the frame apart from the ground, which AddGround leaves on layer 0, so mask 1
    // << 5 finds only the frame and mask 1 the ground.
    frame.Object().SetLayer(5);
    frame.Object().AddComponent<BoxCollider2D>().SetSize({2.0f, 0.3f});
    frame.SetMass(4.0f);
    Rigidbody2D& wheel = t.AddBody("Wheel", {-0.8f, 1.0f}, &root);
    auto& tyre = wheel.Object().AddComponent<CircleCollider2D>();
    tyre.SetRadius(0.35f);
    auto& hinge = wheel.Object().AddComponent<HingeJoint2D>();
    hinge.SetConnectedBody(&frame);
    // In the frame's local space: (0, 1) plus (-0.8, 0) is the wheel's own centre, so the joint
    // starts with nothing to correct.
    hinge.SetConnectedAnchor({-0.8f, 0.0f});
    return {&frame, &wheel, &tyre, &hinge};
}

TEST(HingeJoint2D, KeepsAWheelOnItsFrameWithoutTheTwoColliding) {
    PhysicsTestScene t;
    t.AddGround(0.0f);
    const Axle axle = BuildAxle(t);
    EXPECT_FALSE(axle.hinge->EnableCollision());
    EXPECT_FALSE(axle.hinge->AutoConfigureConnectedAnchor());
    EXPECT_TRUE(axle.hinge->IsJointed());
    bool touchedFrame = false;
    for (int i = 0; i < 200; ++i) {
        // Torque acts for a single step, so it has to be added again before each one.
        axle.wheel->AddTorque(-1.0f);
        t.Steps(1);
        touchedFrame = touchedFrame || axle.tyre->IsTouchingLayers(1 << 5);
        // Taken afresh each step, because the frame moves and tilts too.
        const Vec2 pin = axle.frame->Object().TransformPoint({-0.8f, 0.0f});
        ASSERT_NEAR((axle.wheel->Position() - pin).Length(), 0.0f, 0.01f) << "step " << i;
    }
    EXPECT_FALSE(touchedFrame);
    EXPECT_TRUE(axle.tyre->IsTouchingLayers(1)); // on the ground
    EXPECT_LT(axle.wheel->Rotation(), -90.0f);   // and free to turn under the frame
    EXPECT_NEAR(axle.hinge->JointAngle(), axle.frame->Rotation() - axle.wheel->Rotation(), 1e-3f);
}

TEST(HingeJoint2D, AutomaticConfigurationPinsTheConnectedBodyWhereTheAnchorLies) {
    PhysicsTestScene t;
    const Axle axle = BuildAxle(t);
    // A deliberately wrong anchor: switching to automatic must replace it with the wheel's place
    // seen from the frame, (-0.8, 1) - (0, 1) = (-0.8, 0).
    axle.hinge->SetConnectedAnchor({5.0f, 5.0f});
    axle.hinge->SetAutoConfigureConnectedAnchor(true);
    ASSERT_TRUE(axle.hinge->IsJointed());
    EXPECT_NEAR(axle.hinge->ConnectedAnchor().x, -0.8f, 1e-6f);
    EXPECT_NEAR(axle.hinge->ConnectedAnchor().y, 0.0f, 1e-6f);
}

class StepAction : public Component {
public:
    std::function<void(long)> action;
    long steps = 0;

protected:
    // Counts before calling, so the first step passes 1.
    void FixedUpdate() override { action(++steps); }
};

TEST(HingeJoint2D, DestroyingBodiesDuringAFrameIsSafeAndHandlesReadGone) {
    PhysicsTestScene t;
    t.AddGround(0.0f, 200.0f);
    const fixtures::HostTestVehicle vehicle =
        fixtures::BuildTestVehicle(t.scene, fixtures::HeavyTestVehicle());
    Ref<Rigidbody2D> frame = vehicle.frame;
    Ref<BoxCollider2D> firstBeam = frame->Object().FindChild("Beam_0")->GetComponent<BoxCollider2D>();
    const float fullMass = frame->Mass();

    auto& script = t.scene.CreateObject("Script").AddComponent<StepAction>();
    script.action = [&](long step) {
        if (step == 10)
            t.scene.Destroy(*firstBeam); // a collider alone: the frame keeps its set mass
        else if (step == 20)
            t.scene.Destroy(frame->Object()); // the frame with its beams; the hinges lose their joints
        else if (step == 30)
            t.scene.Destroy(vehicle.wheels[0]->Object());
    };

    // The batches end at steps 15, 25 and 35, each five steps after a removal at 10, 20 or 30.
    t.Steps(15);
    EXPECT_FALSE(firstBeam);
    EXPECT_FLOAT_EQ(frame->Mass(), fullMass);
    t.Steps(10);
    EXPECT_FALSE(frame);
    for (const Ref<HingeJoint2D>& hinge : vehicle.hinges) {
        ASSERT_TRUE(hinge);
        EXPECT_FALSE(hinge->IsJointed());
        EXPECT_EQ(hinge->ConnectedBody(), nullptr);
    }
    t.Steps(10);
    EXPECT_FALSE(vehicle.wheels[0]);
    EXPECT_FALSE(vehicle.tyres[0]);
    ASSERT_TRUE(vehicle.wheels[1]);
    t.Steps(100);
    EXPECT_NEAR(vehicle.wheels[1]->Position().y, 0.3f, 0.02f); // loose wheels roll on the ground
    // The remaining wheels go with their root.
    t.scene.Destroy(*vehicle.root);
    t.Steps(1);
    EXPECT_FALSE(vehicle.wheels[1]);
}

} // namespace
} // namespace host
