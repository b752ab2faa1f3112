// Starting the physics over: a scene whose bodies were destroyed and built again runs bit for bit like a
// freshly made scene once the world is reset, whatever the old bodies did before.
#include "physics_test_scene.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace host {
namespace {

/// A tumbling pile: boxes dropped onto each other and onto a tilted floor of two static boxes, so
/// bodies touch bodies and boxes touch boxes (the contacts whose order and sides the world decides).
struct Pile {
    GameObject* root = nullptr;
    std::vector<Ref<Rigidbody2D>> boxes;
};

Pile BuildPile(PhysicsTestScene& t) {
    Pile pile;
    pile.root = &t.scene.CreateObject("Pile");
    for (int i = 0; i < 2; ++i) {
        GameObject& floor = t.scene.CreateObject("Floor", pile.root);
        floor.SetPosition({-3.0f + 6.0f * static_cast<float>(i), -0.5f, 0.0f});
        floor.SetRotation(i == 0 ? -8.0f : 5.0f);
        floor.AddComponent<BoxCollider2D>().SetSize({6.2f, 1.0f});
    }
    for (int i = 0; i < 8; ++i) {
        GameObject& object = t.scene.CreateObject("Box", pile.root);
        object.SetPosition(
            {-1.2f + 0.35f * static_cast<float>(i), 0.6f + 0.55f * static_cast<float>(i), 0.0f});
        object.SetRotation(11.0f * static_cast<float>(i));
        Rigidbody2D& body = object.AddComponent<Rigidbody2D>();
        object.AddComponent<BoxCollider2D>().SetSize({0.6f + 0.05f * static_cast<float>(i % 3), 0.4f});
        pile.boxes.emplace_back(body);
    }
    return pile;
}

std::vector<BodyState> StatesOf(const Pile& pile) {
    std::vector<BodyState> states;
    for (const Ref<Rigidbody2D>& body : pile.boxes)
        states.push_back(
            {body->Position(), body->Rotation(), body->LinearVelocity(), body->AngularVelocity()});
    return states;
}

std::vector<std::vector<BodyState>> Trajectory(PhysicsTestScene& t, const Pile& pile, int steps) {
    std::vector<std::vector<BodyState>> trajectory;
    for (int i = 0; i < steps; ++i) {
        t.Steps(1);
        trajectory.push_back(StatesOf(pile));
    }
    return trajectory;
}

TEST(PhysicsWorldReset, ARebuiltSceneRepeatsAFreshOneStepByStep) {
    constexpr int Steps = 200;
    PhysicsTestScene fresh;
    const std::vector<std::vector<BodyState>> expected = Trajectory(fresh, BuildPile(fresh), Steps);
    ASSERT_NE(expected.back()[7].position, expected.front()[7].position) << "the pile moves";

    for (const int before : {1, 40, 150}) {
        PhysicsTestScene t;
        Pile old = BuildPile(t);
        t.Steps(before);
        // A restart as a game makes it: everything goes and is built again at once, in the same frame.
        t.scene.Destroy(*old.root);
        t.World().Reset();
        EXPECT_EQ(t.World().StepCount(), 0);
        const Pile again = BuildPile(t);
        EXPECT_FALSE(old.boxes[0]) << "the old pile is gone";
        const std::vector<std::vector<BodyState>> actual = Trajectory(t, again, Steps);
        for (int i = 0; i < Steps; ++i)
            ASSERT_EQ(actual[i], expected[i]) << "restart after " << before << " steps: step " << i;
    }
}

TEST(PhysicsWorldReset, WhatLivesOnIsBuiltAgainWhereItStands) {
    PhysicsTestScene t;
    t.World().SetGravity({0.0f, -5.0f});
    BoxCollider2D& ground = t.AddGround(0.0f);
    Rigidbody2D& anchor = t.AddBody("Anchor", {0.0f, 3.0f});
    anchor.SetMass(2.0f);
    anchor.Object().AddComponent<BoxCollider2D>().SetSize({0.4f, 0.4f});
    Rigidbody2D& bob = t.AddBody("Bob", {1.0f, 3.0f});
    bob.Object().AddComponent<CircleCollider2D>().SetRadius(0.2f);
    HingeJoint2D& hinge = bob.Object().AddComponent<HingeJoint2D>();
    hinge.SetConnectedBody(&anchor);
    hinge.SetConnectedAnchor({1.0f, 0.0f});
    t.Steps(20);
    const Vec2 position = bob.Position();
    const Vec2 velocity = bob.LinearVelocity();
    const float spin = bob.AngularVelocity();
    ASSERT_LT(velocity.y, -0.5f) << "falling when the world starts over";

    t.World().Reset();
    EXPECT_EQ(t.World().Gravity(), (Vec2{0.0f, -5.0f}));
    EXPECT_EQ(bob.Position(), position);
    EXPECT_EQ(bob.LinearVelocity(), velocity);
    EXPECT_EQ(bob.AngularVelocity(), spin);
    EXPECT_NEAR(anchor.Mass(), 2.0f, 1e-6f) << "a set mass is applied again";
    EXPECT_TRUE(hinge.IsJointed());
    EXPECT_TRUE(ground.IsBuilt());

    t.Steps(200);
    // Still hinged (the bob stays a metre from the anchor) and both land on the ground, not through it.
    EXPECT_NEAR((bob.Position() - anchor.Position()).Length(), 1.0f, 0.02f);
    EXPECT_NEAR(anchor.Position().y, 0.2f, 0.02f);
    EXPECT_GT(bob.Position().y, 0.15f);
}

} // namespace
} // namespace host
