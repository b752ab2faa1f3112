// Colliders: resting on static ground, the touching query by layers, shapes on child objects, rebuilds.
#include "physics_test_scene.hpp"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace host {
namespace {

TEST(Collider2D, ABoxFallingOntoStaticGroundComesToRestOnIt) {
    PhysicsTestScene t;
    BoxCollider2D& ground = t.AddGround(0.0f);
    Rigidbody2D& box = t.AddBody("Box", {0.3f, 3.0f});
    box.Object().AddComponent<BoxCollider2D>().SetSize({1.0f, 1.0f});
    t.Steps(300);
    EXPECT_NEAR(box.Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box.Position().x, 0.3f, 1e-3f);
    EXPECT_NEAR(box.Rotation(), 0.0f, 0.1f);
    EXPECT_NEAR(box.LinearVelocity().y, 0.0f, 1e-3f);
    EXPECT_NEAR(box.Object().Position().y, box.Position().y, 1e-6f);
    EXPECT_EQ(ground.AttachedRigidbody(), nullptr);
    EXPECT_EQ(box.Object().GetComponent<BoxCollider2D>()->AttachedRigidbody(), &box);
}

TEST(Collider2D, TouchingLayersMatchesTheOtherCollidersLayerAgainstTheMask) {
    PhysicsTestScene t;
    BoxCollider2D& ground = t.AddGround(0.0f, 20.0f, 2);
    Rigidbody2D& ball = t.AddBody("Ball", {0.0f, 0.5f});
    ball.Object().SetLayer(20); // beyond Box2D's 16 filter bits
    auto& tyre = ball.Object().AddComponent<CircleCollider2D>();
    tyre.SetRadius(0.5f);
    EXPECT_FALSE(tyre.IsTouchingLayers()); // no step yet, no contacts
    t.Steps(30);

    struct Case {
        const char* name;
        const Collider2D* collider;
        int mask;
        bool touching;
    };
    const Case cases[] = {
        {"everything", &tyre, ~0, true},
        {"the ground's layer", &tyre, 1 << 2, true},
        {"the default layer", &tyre, 1, false},
        {"layers 2 and 5", &tyre, (1 << 2) | (1 << 5), true},
        {"no layer", &tyre, 0, false},
        {"static ground sees the ball's layer 20", &ground, 1 << 20, true},
        {"static ground, layer 4", &ground, 1 << 4, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.collider->IsTouchingLayers(c.mask), c.touching) << c.name;

    // Out of the simulation, contacts are dropped; they come back one step after it returns.
    ball.SetSimulated(false);
    EXPECT_FALSE(tyre.IsTouchingLayers());
    ball.SetSimulated(true);
    t.Steps(1);
    EXPECT_TRUE(tyre.IsTouchingLayers(1 << 2));
    // The same question asked again between steps is answered afresh whenever the answer may have
    // changed: a layer changed after the shapes were built, a body switched off, a shape gone.
    EXPECT_TRUE(ground.IsTouchingLayers(1 << 20));
    ball.Object().SetLayer(7);
    EXPECT_FALSE(ground.IsTouchingLayers(1 << 20));
    EXPECT_TRUE(ground.IsTouchingLayers(1 << 7));
    ball.SetSimulated(false);
    EXPECT_FALSE(ground.IsTouchingLayers(1 << 7));
    ball.SetSimulated(true);
    t.Steps(1);
    EXPECT_TRUE(ground.IsTouchingLayers(1 << 7));
    ball.Object().SetPosition({0.0f, 3.0f, 0.0f});
    t.Steps(1);
    EXPECT_FALSE(tyre.IsTouchingLayers());
    EXPECT_FALSE(ground.IsTouchingLayers(1 << 7));
    ball.Object().SetPosition({0.0f, 0.5f, 0.0f});
    t.Steps(2);
    EXPECT_TRUE(ground.IsTouchingLayers(1 << 7));
    t.scene.Destroy(tyre);
    EXPECT_FALSE(ground.IsTouchingLayers(1 << 7));
}

TEST(Collider2D, ABodyTouchesWhatAnyOfItsCollidersTouches) {
    PhysicsTestScene t;
    t.AddGround(0.0f, 20.0f, 2);
    // A frame of two boxes, one lying on the ground, one held up above it; the frame is the body.
    Rigidbody2D& frame = t.AddBody("Frame", {0.0f, 0.25f});
    EXPECT_FALSE(frame.IsTouchingLayers(~0)); // no colliders yet
    GameObject& low = t.scene.CreateObject("Low", &frame.Object());
    low.AddComponent<BoxCollider2D>().SetSize({2.0f, 0.5f});
    GameObject& high = t.scene.CreateObject("High", &frame.Object());
    high.SetLocalPosition({0.0f, 2.0f, 0.0f});
    const BoxCollider2D& top = high.AddComponent<BoxCollider2D>();
    t.Steps(30);

    for (const int mask : {~0, 1 << 2, 1, 0, (1 << 2) | (1 << 5)}) {
        const bool any =
            low.GetComponent<BoxCollider2D>()->IsTouchingLayers(mask) || top.IsTouchingLayers(mask);
        EXPECT_EQ(frame.IsTouchingLayers(mask), any) << "mask " << mask;
    }
    EXPECT_TRUE(frame.IsTouchingLayers(1 << 2));
    EXPECT_FALSE(top.IsTouchingLayers(~0));
}

TEST(Collider2D, ShapesOnChildObjectsArePlacedByTheirTransformRelativeToTheBody) {
    PhysicsTestScene t;
    t.AddGround(0.0f);
    // The body's object is turned 90°, so its child at local (1, 0) hangs at world (0, 1) from it.
    GameObject& root = t.scene.CreateObject("Vehicle");
    root.SetPosition({4.0f, 3.0f, 0.0f});
    Rigidbody2D& body = t.AddBody("MainBody", {4.0f, 3.0f}, &root);
    body.Object().SetRotation(90.0f);
    body.SetGravityScale(0.0f);
    GameObject& part = t.scene.CreateObject("Part", &body.Object());
    part.SetLocalPosition({1.0f, 0.0f, 0.0f});
    part.SetLocalScale({2.0f, 1.0f});
    part.AddComponent<BoxCollider2D>().SetSize({0.5f, 0.5f});
    t.Steps(1);
    EXPECT_FLOAT_EQ(body.Mass(), 0.5f); // the child's scale counts: 1 × 0.5
    EXPECT_NEAR(body.WorldCenterOfMass().x, 4.0f, 1e-5f);
    EXPECT_NEAR(body.WorldCenterOfMass().y, 4.0f, 1e-5f);
    EXPECT_NEAR(body.Inertia(), 0.5f * (1.0f + 0.25f) / 12.0f, 1e-6f);

    // Game code moving the part rebuilds its shape; the body stays where it is.
    part.SetLocalPosition({-1.0f, 0.0f, 0.0f});
    t.Steps(1);
    EXPECT_NEAR(body.WorldCenterOfMass().y, 2.0f, 1e-5f);
    EXPECT_NEAR(body.Position().y, 3.0f, 1e-5f);
}

TEST(Collider2D, ACollidersShapeFollowsTheBodyThatAppearsAboveItAndGoesStaticWhenItGoes) {
    PhysicsTestScene t;
    t.AddGround(0.0f);
    GameObject& crate = t.scene.CreateObject("Crate");
    crate.SetPosition({0.0f, 2.0f, 0.0f});
    auto& box = crate.AddComponent<BoxCollider2D>();
    ASSERT_TRUE(box.IsBuilt());
    EXPECT_EQ(box.AttachedRigidbody(), nullptr);
    auto& body = crate.AddComponent<Rigidbody2D>();
    EXPECT_FLOAT_EQ(body.Mass(), 1.0f);
    EXPECT_EQ(box.AttachedRigidbody(), &body);
    t.Steps(20);
    EXPECT_LT(body.Position().y, 2.0f);

    const float fallenTo = body.Position().y;
    t.scene.Destroy(body);
    t.scene.FlushDestroyed();
    t.Steps(20);
    EXPECT_TRUE(box.IsBuilt());
    EXPECT_EQ(box.AttachedRigidbody(), nullptr);
    EXPECT_NEAR(crate.Position().y, fallenTo, 1e-6f); // now a static crate where the body left it
}

// The world looks at colliders only when an object that places one moved; whatever carries the crate's
// box, game code moving the crate after the world stood still for a while must reach the shape.
TEST(Collider2D, GameCodeMovingAColliderReachesItsShapeWhateverCarriesIt) {
    PhysicsTestScene t;
    Rigidbody2D& probe = t.AddBody("Probe", {0.0f, 5.0f});
    probe.SetGravityScale(0.0f);
    probe.Object().SetLayer(3);
    probe.Object().AddComponent<BoxCollider2D>().SetSize({0.5f, 0.5f});
    GameObject& holder = t.scene.CreateObject("Holder");
    GameObject& crate = t.scene.CreateObject("Crate", &holder);
    crate.SetLocalPosition({10.0f, 0.0f, 0.0f});
    BoxCollider2D& box = crate.AddComponent<BoxCollider2D>();
    Rigidbody2D* carrier = nullptr;

    struct Case {
        const char* carriedBy;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"nothing: a static box", [] {}},
        {"a body on the holder",
         [&] {
             carrier = &holder.AddComponent<Rigidbody2D>();
             carrier->SetGravityScale(0.0f);
         }},
        {"the same body after a world reset", [&] { t.World().Reset(); }},
        {"the same body after the box was switched off and on",
         [&] {
             box.SetEnabled(false);
             t.Steps(1);
             box.SetEnabled(true);
         }},
        {"nothing again: the body was destroyed",
         [&] {
             t.scene.Destroy(*carrier);
             carrier = nullptr;
             t.scene.FlushDestroyed();
         }},
        {"nothing, after a world reset", [&] { t.World().Reset(); }},
    };
    for (const Case& c : cases) {
        c.change();
        // Both bodies stand still where they started, and the world steps with nothing moving.
        for (Rigidbody2D* body : {&probe, carrier}) {
            if (body == nullptr)
                continue;
            body->Object().SetPosition(&body->Object() == &holder ? Vec3{} : Vec3{0.0f, 5.0f, 0.0f});
            body->Object().SetRotation(0.0f);
            body->SetLinearVelocity({});
            body->SetAngularVelocity(0.0f);
        }
        t.Steps(5);
        ASSERT_TRUE(box.IsBuilt()) << c.carriedBy;
        EXPECT_FALSE(box.IsTouchingLayers(1 << 3)) << c.carriedBy;

        crate.SetLocalPosition({0.0f, 5.0f, 0.0f});
        t.Steps(1);
        EXPECT_TRUE(box.IsTouchingLayers(1 << 3)) << c.carriedBy << ", moved onto the probe";
        crate.SetLocalPosition({10.0f, 0.0f, 0.0f});
        t.Steps(1);
        EXPECT_FALSE(box.IsTouchingLayers(1 << 3)) << c.carriedBy << ", moved off again";
    }
}

TEST(Collider2D, MaterialsMixFrictionOnContact) {
    // A box pushed along the ground: friction 0 on one side lets it slide on; otherwise the mixed
    // friction sqrt(a × b) brakes it.
    auto slideDistance = [](float boxFriction, float groundFriction) {
        PhysicsTestScene t;
        BoxCollider2D& ground = t.AddGround(0.0f, 100.0f);
        auto groundMaterial = std::make_shared<PhysicsMaterial2D>();
        groundMaterial->friction = groundFriction;
        ground.SetSharedMaterial(groundMaterial);
        Rigidbody2D& box = t.AddBody("Box", {0.0f, 0.5f});
        auto& collider = box.Object().AddComponent<BoxCollider2D>();
        auto boxMaterial = std::make_shared<PhysicsMaterial2D>();
        boxMaterial->friction = boxFriction;
        collider.SetSharedMaterial(boxMaterial);
        t.Steps(5);
        box.SetLinearVelocity({4.0f, 0.0f});
        t.Steps(100);
        return box.Position().x;
    };
    const float slick = slideDistance(0.0f, 1.0f);
    EXPECT_NEAR(slick, 4.0f * 2.0f, 0.1f);
    // μ = sqrt(0.25 × 1) = 0.5: stops after v² / (2 μ g) = 16 / 9.81 ≈ 1.63 m.
    EXPECT_NEAR(slideDistance(0.25f, 1.0f), 16.0f / 9.81f, 0.1f);
    EXPECT_NEAR(slideDistance(0.5f, 0.5f), 16.0f / 9.81f, 0.1f);
}

TEST(Collider2D, BouncinessOfEitherSideMakesABallBounce) {
    // Bounciness mixes as the larger of the two, so it does not matter which side carries it.
    auto bounceHeight = [](float ballBounciness, float groundBounciness) {
        PhysicsTestScene t;
        BoxCollider2D& ground = t.AddGround(0.0f);
        ground.SetSharedMaterial(
            std::make_shared<PhysicsMaterial2D>(PhysicsMaterial2D{"g", 0.4f, groundBounciness}));
        Rigidbody2D& ball = t.AddBody("Ball", {0.0f, 3.0f});
        auto& tyre = ball.Object().AddComponent<CircleCollider2D>();
        tyre.SetRadius(0.25f);
        tyre.SetSharedMaterial(
            std::make_shared<PhysicsMaterial2D>(PhysicsMaterial2D{"b", 0.4f, ballBounciness}));
        float highest = 0.0f;
        bool landed = false;
        for (int i = 0; i < 150; ++i) {
            t.Steps(1);
            landed = landed || tyre.IsTouchingLayers();
            if (landed)
                highest = std::max(highest, ball.Position().y);
        }
        return highest;
    };
    EXPECT_LT(bounceHeight(0.0f, 0.0f), 0.3f);
    EXPECT_GT(bounceHeight(0.8f, 0.0f), 1.5f);
    EXPECT_EQ(bounceHeight(0.0f, 0.8f), bounceHeight(0.8f, 0.0f));
}

} // namespace
} // namespace host
