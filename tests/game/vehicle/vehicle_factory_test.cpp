// Vehicle assembly: the objects it creates and where, explicit frame and wheel masses, merged frame
// nodes, hinges to the frame, and removal of the whole vehicle with its root.
#include "game/vehicle/drive_controller.hpp"
#include "game/vehicle/vehicle_test_scene.hpp"
#include "host/physics/circle_collider_2d.hpp"
#include "host/physics/hinge_joint_2d.hpp"

#include <gtest/gtest.h>
#include <string>

namespace game {
namespace {

// Checks what the factory builds from a blueprint by reading back the scene tree and the physics
// bodies. Each test spawns through the fixture, gets a VehicleRuntime reference and goes from it
// to the root object, the frame body, the wheels and the drive. Most checks read the vehicle
// straight after the spawn; only the hinge and removal tests step the world. Values copied from
// the config or blueprint are mostly compared exactly, while computed ones such as masses and
// centres get the Eps tolerance.
constexpr float Eps = 1e-4f;

// Adds two helpers to the shared scene fixture. Each test gets a fresh fixture, so vehicles
// spawned in one test never meet those of another.
class VehicleFactory : public test::VehicleTestScene {
protected:
    // Looks at direct children only, so a View below a beam is not counted. Calling rfind with
    // position 0 can match only at the start of the name, which makes it a prefix test, and
    // children that are no longer alive are skipped.
    static int CountChildrenStartingWith(const host::GameObject& parent, const std::string& prefix) {
        int count = 0;
        for (const auto& child : parent.Children())
            if (child->IsAlive() && child->Name().rfind(prefix, 0) == 0)
                ++count;
        return count;
    }
    // Leaves wheels and engines empty, so a test adds just the parts it is about and can work out
    // the expected mass by hand.
    static VehicleBlueprint Beams(std::vector<BeamData> beams) {
        VehicleBlueprint blueprint;
        blueprint.id = "test";
        blueprint.beams = std::move(beams);
        return blueprint;
    }
};

TEST_F(VehicleFactory, BuildsTheNamedTreeOfTheStandardCar) {
    VehicleRuntime& car = SpawnStandard();
    host::GameObject& root = car.Object();
    // The root's name is "Vehicle_" followed by the blueprint id; the removal test later looks the
    // vehicle up by this same name.
    EXPECT_EQ(root.Name(), "Vehicle_s0-standard-two-wheel");
    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_EQ(root.Position(), (host::Vec3{2.0f, 1.3f, 0.0f}));
    EXPECT_EQ(car.BlueprintId(), "s0-standard-two-wheel");
    // An ASSERT, because the next line dereferences the drive. The controller has to sit on the
    // root, not on the frame object below it.
    ASSERT_NE(car.Drive(), nullptr);
    EXPECT_EQ(&car.Drive()->Object(), &root);

    host::GameObject* frame = root.FindChild("MainBody");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(car.MainBody(), frame->GetComponent<host::Rigidbody2D>());
    // The names cover the first and last joint index; together with the count of five below, that
    // leaves no room for extra or missing joints.
    for (const char* name : {"Beam_00", "Beam_01", "Beam_02", "FrameJoint_00", "FrameJoint_04", "Engine_00"})
        EXPECT_NE(frame->FindChild(name), nullptr) << name;
    // (-1.35, 0), (1.35, 0), (-1.05, 0), (0, 0.55), (1.05, 0)
    EXPECT_EQ(CountChildrenStartingWith(*frame, "FrameJoint_"), 5);
    EXPECT_NE(frame->FindChild("Beam_00")->FindChild("View"), nullptr);
    EXPECT_NE(frame->FindChild("Engine_00")->FindChild("View"), nullptr);

    // Wheels hang off the root, not the frame, so each is a body of its own.
    ASSERT_EQ(car.Wheels().size(), 2u);
    // The order of Wheels() has to match the number in the object name: entry 0 is Wheel_00 and
    // entry 1 is Wheel_01.
    for (std::size_t k = 0; k < 2; ++k) {
        host::GameObject* wheel = root.FindChild(k == 0 ? "Wheel_00" : "Wheel_01");
        ASSERT_NE(wheel, nullptr);
        const WheelRuntime& entry = car.Wheels()[k];
        // These compare addresses: the runtime entry must refer to the very components on the
        // wheel object, not to equal ones elsewhere.
        EXPECT_EQ(entry.body.Get(), wheel->GetComponent<host::Rigidbody2D>());
        EXPECT_EQ(entry.collider.Get(), wheel->GetComponent<host::CircleCollider2D>());
        EXPECT_EQ(entry.joint.Get(), wheel->GetComponent<host::HingeJoint2D>());
        EXPECT_NEAR(entry.collider->Radius(), config.largeWheelRadius, Eps);
        EXPECT_EQ(entry.collider->SharedMaterial()->name, "S0_Wheel");
        EXPECT_EQ(entry.collider->SharedMaterial()->friction, config.wheelFriction);
        EXPECT_EQ(entry.body->LinearDamping(), 0.0f) << "wheels keep the engine's default damping";
        EXPECT_EQ(entry.body->GravityScale(), config.gravityScale);
        EXPECT_TRUE(entry.body->Interpolation());
        EXPECT_NE(wheel->FindChild("View"), nullptr);
        EXPECT_EQ(wheel->Layer(), 0);
    }
    // The configured damping is expected on the frame alone; the wheels were checked above for
    // zero linear damping.
    EXPECT_EQ(car.MainBody()->LinearDamping(), config.linearDrag);
    EXPECT_EQ(car.MainBody()->AngularDamping(), config.angularDrag);
    EXPECT_TRUE(car.MainBody()->Interpolation());
}

TEST_F(VehicleFactory, FrameMassAndCentreComeFromBeamsAndEnginesNotColliderAreas) {
    // Two beams, 2 m and 1 m long, at a mass of 1 per metre give 3, and the engine adds 10, hence
    // the 13 expected below.
    VehicleBlueprint blueprint = Beams({{{0, 0}, {2, 0}}, {{2, 0}, {2, 1}}});
    blueprint.engines.emplace_back(Vec2{1.0f, 0.2f});
    VehicleRuntime& car = Spawn(blueprint, {0.0f, 3.0f});
    EXPECT_NEAR(car.MainBody()->Mass(), 13.0f, Eps);
    // The centre is the mean of beam midpoints and engine position, weighted by mass. For x that
    // is (2*1 + 1*2 + 10*1) / 13 = 14/13, and for y (2*0 + 1*0.5 + 10*0.2) / 13 = 2.5/13.
    const host::Vec2 centre = car.MainBody()->CenterOfMass();
    EXPECT_NEAR(centre.x, 14.0f / 13.0f, Eps); // 1.0769
    EXPECT_NEAR(centre.y, 2.5f / 13.0f, Eps);  // 0.1923
    EXPECT_NEAR(car.TotalMass(), 13.0f, Eps);
    // The engine block and beams are colliders of the one frame body.
    host::GameObject* engine = car.MainBody()->Object().FindChild("Engine_00");
    ASSERT_NE(engine, nullptr);
    const auto* engineCollider = engine->GetComponent<host::BoxCollider2D>();
    ASSERT_NE(engineCollider, nullptr);
    EXPECT_EQ(engineCollider->Size(), (host::Vec2{0.62f, 0.46f}));
    EXPECT_EQ(engineCollider->SharedMaterial()->name, "S0_Body");
    EXPECT_EQ(engineCollider->SharedMaterial()->friction, config.bodyFriction);
    EXPECT_EQ(engineCollider->SharedMaterial()->bounciness, 0.0f);
    // Beams and engines share the one frame material, and the next vehicle gets materials of its own.
    const auto* beamCollider =
        car.MainBody()->Object().FindChild("Beam_01")->GetComponent<host::BoxCollider2D>();
    // Compares the material pointers, so two separate materials with equal values would fail here.
    EXPECT_EQ(beamCollider->SharedMaterial(), engineCollider->SharedMaterial());
    // Spawned 10 m away along x, clear of the first vehicle. Its material has the same name but
    // must be a different object.
    VehicleRuntime& other = SpawnStandard({10.0f, 3.0f});
    const auto* otherBeam =
        other.MainBody()->Object().FindChild("Beam_00")->GetComponent<host::BoxCollider2D>();
    EXPECT_EQ(otherBeam->SharedMaterial()->name, "S0_Body");
    EXPECT_NE(otherBeam->SharedMaterial(), beamCollider->SharedMaterial());
}

TEST_F(VehicleFactory, TotalMassAddsEveryWheelBody) {
    VehicleBlueprint blueprint = Beams({{{-1, 0}, {1, 0}}});
    blueprint.wheels = {{{-1.0f, -0.3f}, WheelSize::Small}, {{1.0f, -0.3f}, WheelSize::Small}};
    VehicleRuntime& car = Spawn(blueprint, {0.0f, 3.0f});
    // The 2 m beam contributes 2.0, and each of the two small wheels adds its configured mass on
    // top of the frame's.
    EXPECT_NEAR(car.TotalMass(), 2.0f + 2.0f * config.smallWheelMass, Eps);
    EXPECT_NEAR(car.Wheels()[0].body->Mass(), config.smallWheelMass, Eps);
    EXPECT_NEAR(car.Wheels()[0].collider->Radius(), config.smallWheelRadius, Eps);
}

TEST_F(VehicleFactory, HingesPinEachWheelAtItsBlueprintPointOnTheFrame) {
    VehicleBlueprint blueprint = Beams({{{-1, 0}, {1, 0}}});
    // One large and one small wheel at unequal distances from the origin, so mixed-up sizes or
    // positions would show.
    blueprint.wheels = {{{-1.0f, -0.3f}, WheelSize::Large}, {{0.8f, -0.3f}, WheelSize::Small}};
    VehicleRuntime& car = Spawn(blueprint, {0.0f, 3.0f});
    ASSERT_EQ(car.Wheels().size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        // The joint lives on the wheel and connects to the frame. Its own anchor is the wheel's
        // centre, and the connected anchor is the blueprint point in the frame's local space.
        const host::HingeJoint2D& hinge = *car.Wheels()[k].joint;
        EXPECT_EQ(&hinge.Object(), &car.Wheels()[k].body->Object());
        EXPECT_EQ(hinge.ConnectedBody(), car.MainBody());
        EXPECT_FALSE(hinge.AutoConfigureConnectedAnchor());
        EXPECT_FALSE(hinge.EnableCollision());
        EXPECT_EQ(hinge.Anchor(), (host::Vec2{0.0f, 0.0f}));
        EXPECT_EQ(hinge.ConnectedAnchor(), static_cast<host::Vec2>(blueprint.wheels[k].position));
        EXPECT_TRUE(hinge.IsJointed());
    }
    EXPECT_NEAR(car.Wheels()[1].collider->Radius(), config.smallWheelRadius, Eps);
    // The hinge holds the wheel to the frame while the car falls freely.
    Settle(20);
    // Takes the blueprint point through the frame's current transform, since the frame has moved
    // during the fall. The tolerance is 0.01 rather than Eps because the positions now come out of
    // the simulation.
    const host::Vec2 anchorWorld = car.MainBody()->Object().TransformPoint({0.8f, -0.3f});
    const host::Vec2 wheel = car.Wheels()[1].body->Position();
    EXPECT_NEAR(wheel.x, anchorWorld.x, 0.01f);
    EXPECT_NEAR(wheel.y, anchorWorld.y, 0.01f);
}

// Counts the joints left after merging beam endpoints. The cases at 0.005 m and 0.02 m bracket the
// merge distance: the closer pair becomes one joint, the farther pair stays two. In the triangle,
// six endpoints fall together into three joints.
TEST_F(VehicleFactory, NearEqualEndpointsShareOneFrameJoint) {
    struct Case {
        const char* name;
        std::vector<BeamData> beams;
        int joints;
    };
    const Case cases[] = {
        {"shared endpoint", {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}}, 3},
        {"endpoints 0.005 m apart", {{{0, 0}, {1, 0}}, {{1.005f, 0}, {1, 1}}}, 3},
        {"endpoints 0.02 m apart", {{{0, 0}, {1, 0}}, {{1.02f, 0}, {1, 1}}}, 4},
        {"triangle", {{{0, 0}, {1, 0}}, {{1, 0}, {0.5f, 1}}, {{0.5f, 1}, {0, 0}}}, 3},
    };
    // The vehicles of all cases stay in the one scene, so each is placed 5 m further along x.
    float x = 0.0f;
    for (const Case& c : cases) {
        VehicleRuntime& car = Spawn(Beams(c.beams), {x, 5.0f});
        x += 5.0f;
        EXPECT_EQ(CountChildrenStartingWith(car.MainBody()->Object(), "FrameJoint_"), c.joints) << c.name;
    }
}

TEST_F(VehicleFactory, VerticalBeamIsTurnedAQuarterWithItsLengthAlongLocalX) {
    // The beam from (0, 0) to (0, 1) has its midpoint at (0, 0.5) and points along 90 degrees. Its
    // box keeps the length 1 as local x and the thickness as local y; the rotation alone makes it
    // stand upright.
    VehicleRuntime& car = Spawn(Beams({{{0, 0}, {0, 1}}}), {0.0f, 3.0f});
    host::GameObject* beam = car.MainBody()->Object().FindChild("Beam_00");
    ASSERT_NE(beam, nullptr);
    EXPECT_NEAR(beam->LocalRotation(), 90.0f, Eps);
    EXPECT_NEAR(beam->LocalPosition().y, 0.5f, Eps);
    EXPECT_EQ(beam->GetComponent<host::BoxCollider2D>()->Size(), (host::Vec2{1.0f, config.beamThickness}));
}

TEST_F(VehicleFactory, EmptyBlueprintGetsTheMinimumFrameMass) {
    VehicleBlueprint blueprint;
    blueprint.id = "empty";
    VehicleRuntime& car = Spawn(blueprint, {0.0f, 3.0f});
    EXPECT_NEAR(car.MainBody()->Mass(), 0.1f, Eps);
    // With no parts there is no mass to weight by, so the centre is expected at the frame's
    // origin.
    EXPECT_EQ(car.MainBody()->CenterOfMass(), (host::Vec2{0.0f, 0.0f}));
    EXPECT_TRUE(car.Wheels().empty());
    // The minimum applies to the physics body only: TotalMass reports the sum of the parts, which
    // is 0 here although the body weighs 0.1.
    EXPECT_EQ(car.TotalMass(), 0.0f);
    EXPECT_EQ(car.Object().Name(), "Vehicle_empty");
}

TEST_F(VehicleFactory, IndexNamesKeepAtLeastTwoDigits) {
    VehicleBlueprint blueprint;
    // 101 engines make the last index 100, the first that needs a third digit; lower ones are
    // padded, as in Engine_07.
    for (int i = 0; i < 101; ++i)
        blueprint.engines.emplace_back(Vec2{static_cast<float>(i), 0.0f});
    VehicleRuntime& car = Spawn(blueprint, {0.0f, 3.0f});
    const host::GameObject& frame = car.MainBody()->Object();
    for (const char* name : {"Engine_00", "Engine_07", "Engine_12", "Engine_100"})
        EXPECT_NE(frame.FindChild(name), nullptr) << name;
}

TEST_F(VehicleFactory, DestroyingTheRootRemovesTheWholeVehicle) {
    VehicleRuntime& car = SpawnStandard();
    // The references are copied out before the destroy, so the checks afterwards read these copies
    // and never go through car, whose root object is gone by then.
    const host::Ref<host::Rigidbody2D> frame = car.MainBody();
    const WheelRuntime wheel = car.Wheels()[0];
    const host::Ref<DriveController> drive = car.Drive();
    GetScene().Destroy(car.Object());
    // The checks come after the flush, once the destroyed objects have been removed; each copied
    // reference must then test false.
    GetScene().FlushDestroyed();
    EXPECT_FALSE(frame);
    EXPECT_FALSE(wheel.body);
    EXPECT_FALSE(wheel.collider);
    EXPECT_FALSE(wheel.joint);
    EXPECT_FALSE(drive);
    EXPECT_EQ(GetScene().Find("Vehicle_s0-standard-two-wheel"), nullptr);
    Settle(2); // the world steps on without the removed bodies
}

} // namespace
} // namespace game
