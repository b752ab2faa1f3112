// Rigid bodies: explicit mass and inertia, torque, the simulated switch, teleports and interpolation.
#include "physics_test_scene.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace host {
namespace {

struct Shape {
    double mass;
    double cx, cy;
    double ownInertia; // about its own centroid
};

// The shapes' inertia about their common centroid, scaled to the body's mass.
double ScaledInertia(const std::vector<Shape>& shapes, double bodyMass) {
    double mass = 0, cx = 0, cy = 0;
    for (const Shape& s : shapes) {
        mass += s.mass;
        cx += s.mass * s.cx;
        cy += s.mass * s.cy;
    }
    cx /= mass;
    cy /= mass;
    double inertia = 0;
    for (const Shape& s : shapes)
        inertia += s.ownInertia + s.mass * ((s.cx - cx) * (s.cx - cx) + (s.cy - cy) * (s.cy - cy));
    return inertia * bodyMass / mass;
}

TEST(Rigidbody2D, ExplicitMassAndCentreKeepTheCollidersInertiaScaledToTheMass) {
    PhysicsTestScene t;
    Rigidbody2D& body = t.AddBody("Frame", {3.0f, 2.0f});
    body.SetGravityScale(0.0f);
    // A 2 × 1 box on a turned child, and a circle of radius 0.5 on the body's own object.
    GameObject& beam = t.scene.CreateObject("Beam", &body.Object());
    beam.SetLocalPosition({1.0f, 0.5f, 0.0f});
    beam.SetLocalRotation(30.0f);
    beam.AddComponent<BoxCollider2D>().SetSize({2.0f, 1.0f});
    body.Object().AddComponent<CircleCollider2D>().SetRadius(0.5f);
    body.SetMass(5.0f);
    body.SetCenterOfMass({0.3f, 0.2f});

    // Density 1: each shape's mass is its area; inertia about the shapes' common centroid, scaled.
    const double circleMass = std::numbers::pi * 0.25;
    std::vector<Shape> shapes = {{2.0, 1.0, 0.5, 2.0 * (4.0 + 1.0) / 12.0},
                                 {circleMass, 0.0, 0.0, circleMass * 0.25 / 2.0}};
    const double expectedInertia = ScaledInertia(shapes, 5.0);

    EXPECT_FLOAT_EQ(body.Mass(), 5.0f);
    EXPECT_NEAR(body.CenterOfMass().x, 0.3f, 1e-6f);
    EXPECT_NEAR(body.CenterOfMass().y, 0.2f, 1e-6f);
    EXPECT_NEAR(body.WorldCenterOfMass().x, 3.3f, 1e-5f);
    EXPECT_NEAR(body.WorldCenterOfMass().y, 2.2f, 1e-5f);
    EXPECT_NEAR(body.Inertia(), expectedInertia, expectedInertia * 1e-4);

    // Adding a collider afterwards keeps the set mass and centre and rescales the new inertia.
    GameObject& extra = t.scene.CreateObject("Extra", &body.Object());
    extra.SetLocalPosition({-1.0f, 0.0f, 0.0f});
    extra.AddComponent<BoxCollider2D>().SetSize({1.0f, 1.0f});
    t.Steps(1);
    EXPECT_FLOAT_EQ(body.Mass(), 5.0f);
    EXPECT_NEAR(body.CenterOfMass().x, 0.3f, 1e-6f);
    shapes.push_back({1.0, -1.0, 0.0, 1.0 * 2.0 / 12.0});
    EXPECT_NEAR(body.Inertia(), ScaledInertia(shapes, 5.0), ScaledInertia(shapes, 5.0) * 1e-4);

    // Torque turns it by the inertia it reports: ω = τ dt / I after one step.
    const float inertia = body.Inertia();
    body.AddTorque(2.0f);
    t.Steps(1);
    EXPECT_NEAR(body.AngularVelocity(), 2.0f * 0.02f / inertia * 57.29578f, 1e-3f);
}

TEST(Rigidbody2D, WithoutExplicitMassTheCollidersAreasAtDensityOneGiveIt) {
    PhysicsTestScene t;
    Rigidbody2D& body = t.AddBody("Box", {0.0f, 0.0f});
    auto& box = body.Object().AddComponent<BoxCollider2D>();
    box.SetSize({2.0f, 3.0f});
    EXPECT_FLOAT_EQ(body.Mass(), 6.0f);
    box.SetSize({1.0f, 1.0f}); // rebuilt
    EXPECT_FLOAT_EQ(body.Mass(), 1.0f);
    EXPECT_FLOAT_EQ(body.Inertia(), 1.0f / 6.0f);

    // Bad input is ignored, not applied.
    body.SetMass(-1.0f);
    body.SetMass(std::nanf(""));
    EXPECT_FLOAT_EQ(body.Mass(), 1.0f);
}

TEST(Rigidbody2D, TorqueSpinsAWheelForOneStepAtATime) {
    PhysicsTestScene t;
    Rigidbody2D& wheel = t.AddBody("Wheel", {0.0f, 5.0f});
    wheel.SetGravityScale(0.0f);
    wheel.Object().AddComponent<CircleCollider2D>().SetRadius(0.5f);
    wheel.SetMass(2.0f);
    const float inertia = 0.5f * 2.0f * 0.25f;
    ASSERT_NEAR(wheel.Inertia(), inertia, 1e-6f);

    for (int i = 0; i < 10; ++i) {
        wheel.AddTorque(-3.0f); // clockwise
        t.Steps(1);
    }
    const float expected = -3.0f / inertia * 0.02f * 10.0f * 57.29578f;
    EXPECT_NEAR(wheel.AngularVelocity(), expected, 1e-2f);
    // Not re-applied: the spin stays as it is.
    t.Steps(5);
    EXPECT_NEAR(wheel.AngularVelocity(), expected, 1e-2f);
    EXPECT_LT(wheel.Rotation(), -20.0f);
    EXPECT_NEAR(wheel.Object().Rotation(), wheel.Rotation(), 1e-3f);
}

struct FrameAndWheel {
    Rigidbody2D* frame;
    Rigidbody2D* wheel;
};

FrameAndWheel BuildFrameAndWheel(PhysicsTestScene& t) {
    GameObject& root = t.scene.CreateObject("Vehicle");
    root.SetPosition({0.0f, 3.0f, 0.0f});
    Rigidbody2D& frame = t.AddBody("MainBody", {0.0f, 3.0f}, &root);
    frame.Object().AddComponent<BoxCollider2D>().SetSize({2.0f, 0.2f});
    Rigidbody2D& wheel = t.AddBody("Wheel", {0.8f, 3.0f}, &root);
    wheel.Object().AddComponent<CircleCollider2D>().SetRadius(0.3f);
    auto& hinge = wheel.Object().AddComponent<HingeJoint2D>();
    hinge.SetConnectedBody(&frame);
    hinge.SetConnectedAnchor({0.8f, 0.0f});
    frame.SetLinearVelocity({1.5f, 2.0f});
    wheel.SetLinearVelocity({1.5f, 2.0f});
    wheel.SetAngularVelocity(-90.0f);
    return {&frame, &wheel};
}

TEST(Rigidbody2D, TheSimulatedSwitchFreezesJoinedBodiesAndResumesThemExactly) {
    PhysicsTestScene paused;
    PhysicsTestScene twin;
    const FrameAndWheel p = BuildFrameAndWheel(paused);
    const FrameAndWheel q = BuildFrameAndWheel(twin);
    paused.Steps(10);
    twin.Steps(10);

    const Vec2 frozenAt = p.frame->Position();
    const Vec2 velocity = p.frame->LinearVelocity();
    const float spin = p.wheel->AngularVelocity();
    p.frame->SetSimulated(false);
    p.wheel->SetSimulated(false);
    paused.Steps(25);
    EXPECT_EQ(p.frame->Position(), frozenAt);
    EXPECT_EQ(p.frame->Object().Position().XY(), frozenAt);
    EXPECT_EQ(p.frame->LinearVelocity(), velocity);
    EXPECT_EQ(p.wheel->AngularVelocity(), spin);

    p.frame->SetSimulated(true);
    p.wheel->SetSimulated(true);
    paused.Steps(20);
    twin.Steps(20);
    // In the air nothing was lost by the pause: the run carries on as if it never happened.
    EXPECT_EQ(p.frame->Position(), q.frame->Position());
    EXPECT_EQ(p.frame->LinearVelocity(), q.frame->LinearVelocity());
    EXPECT_EQ(p.wheel->Position(), q.wheel->Position());
    EXPECT_EQ(p.wheel->Rotation(), q.wheel->Rotation());
}

TEST(Rigidbody2D, AnInactiveObjectsBodyStandsStillAndItsCollidersAreGone) {
    PhysicsTestScene t;
    t.AddGround(0.0f);
    BoxCollider2D& shelf = t.AddGround(1.0f, 2.0f, 0, "Shelf");
    Rigidbody2D& box = t.AddBody("Box", {0.0f, 1.7f});
    box.Object().AddComponent<BoxCollider2D>().SetSize({0.5f, 0.5f});
    Rigidbody2D& floater = t.AddBody("Floater", {5.0f, 10.0f});
    floater.Object().AddComponent<CircleCollider2D>();
    t.Steps(60);
    EXPECT_NEAR(box.Position().y, 1.25f, 0.02f); // resting on the shelf

    shelf.Object().SetActive(false);
    const Vec2 held = floater.Position();
    const Vec2 velocity = floater.LinearVelocity();
    floater.Object().SetActive(false);
    t.Steps(60);
    EXPECT_NEAR(box.Position().y, 0.25f, 0.02f); // fell through to the ground
    EXPECT_EQ(floater.Position(), held);

    floater.Object().SetActive(true);
    EXPECT_EQ(floater.LinearVelocity(), velocity);
    t.Steps(1);
    EXPECT_LT(floater.Position().y, held.y);
}

TEST(Rigidbody2D, GameCodeMovingTheObjectTeleportsTheBodyKeepingItsVelocity) {
    PhysicsTestScene t;
    Rigidbody2D& body = t.AddBody("Box", {0.0f, 10.0f});
    body.Object().AddComponent<BoxCollider2D>();
    t.Steps(10);
    const Vec2 velocity = body.LinearVelocity();
    body.Object().SetPosition({5.0f, 20.0f, 0.0f});
    body.Object().SetRotation(45.0f);
    EXPECT_EQ(body.Position().x, 0.0f); // physics reads stay physical until the next step
    t.Steps(1);
    EXPECT_NEAR(body.Position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(body.Position().y, 20.0f + (velocity.y - 9.81f * 0.02f) * 0.02f, 1e-4f);
    EXPECT_NEAR(body.Rotation(), 45.0f, 1e-4f);
    EXPECT_LT(body.LinearVelocity().y, velocity.y);
}

TEST(Rigidbody2D, PhysicsReadsFollowEveryWayTheBodyIsPlaced) {
    PhysicsTestScene t;
    Rigidbody2D& body = t.AddBody("Box", {0.0f, 10.0f});
    body.Object().AddComponent<BoxCollider2D>();
    t.Steps(3);
    // A paused body still follows its object when game code places it.
    body.SetSimulated(false);
    body.Object().SetPosition({4.0f, 7.0f, 0.0f});
    body.Object().SetRotation(30.0f);
    t.Steps(1);
    EXPECT_EQ(body.Position(), (Vec2{4.0f, 7.0f}));
    EXPECT_NEAR(body.Rotation(), 30.0f, 1e-4f);
    // A world built again puts the body where its object stands, before any step.
    body.Object().SetPosition({-2.0f, 3.0f, 0.0f});
    t.World().Reset();
    EXPECT_EQ(body.Position(), (Vec2{-2.0f, 3.0f}));
    body.SetSimulated(true);
    t.Steps(1);
    EXPECT_LT(body.Position().y, 3.0f);
    EXPECT_EQ(body.Object().Position().XY(), body.Position());
}

TEST(Rigidbody2D, InterpolationDrawsBetweenStepsWhilePhysicsReadsStayPhysical) {
    PhysicsTestScene t;
    Rigidbody2D& body = t.AddBody("Box", {0.0f, 10.0f});
    body.Object().AddComponent<BoxCollider2D>();
    body.SetInterpolation(true);
    t.Steps(5);
    const float before = body.Position().y;
    t.Steps(1);
    const float after = body.Position().y;
    t.scene.RunBeforeRender(0.25f);
    EXPECT_NEAR(body.Object().Position().y, before + (after - before) * 0.25f, 1e-5f);
    EXPECT_EQ(body.Position().y, after);
    // The interpolated write is not a teleport: the next step goes on from the physics pose.
    PhysicsTestScene twin;
    Rigidbody2D& other = twin.AddBody("Box", {0.0f, 10.0f});
    other.Object().AddComponent<BoxCollider2D>();
    twin.Steps(7);
    t.Steps(1);
    EXPECT_EQ(body.Position(), other.Position());

    // A body without interpolation shows its physics pose.
    other.SetInterpolation(false);
    twin.scene.RunBeforeRender(0.5f);
    EXPECT_EQ(other.Object().Position().XY(), other.Position());
}

TEST(Rigidbody2D, ManualSteppingOnlyWhenAutoSimulationIsOff) {
    PhysicsTestScene t;
    Rigidbody2D& body = t.AddBody("Box", {0.0f, 10.0f});
    body.Object().AddComponent<BoxCollider2D>();
    t.World().SetAutoSimulation(false);
    t.Steps(3);
    EXPECT_EQ(body.Position().y, 10.0f);
    t.World().Step(0.02f);
    t.World().Step(std::nanf(""));
    t.World().Step(-1.0f);
    EXPECT_EQ(t.World().StepCount(), 1);
    EXPECT_LT(body.Position().y, 10.0f);
}

} // namespace
} // namespace host
