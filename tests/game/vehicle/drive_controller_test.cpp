// The engine model's regimes with the default configuration and a 0.02 s step, then the controller on
// real bodies: grounded counting, the traction cap, and the skip rules.
#include "game/vehicle/drive_controller.hpp"
#include "game/vehicle/vehicle_runtime.hpp"
#include "game/vehicle/vehicle_test_scene.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace game {
namespace {

constexpr float Step = 0.02f;
constexpr float Eps = 1e-5f;

TEST(DriveModel, DemandFollowsTheThreeRegimes) {
    const S0PrototypeConfig config;
    S0PrototypeConfig zeroTarget;
    zeroTarget.targetSpeed = 0.0f;
    struct Case {
        const char* name;
        const S0PrototypeConfig& config;
        float speed;
        float demand;
    };
    const Case cases[] = {
        {"standing", config, 0.0f, 1.0f},
        {"rolling backwards counts as standing", config, -2.0f, 1.0f},
        {"blocked boost", config, 1.0f, 4.5f / 5.5f}, // 0.818 > 0.8
        {"blocked boost floor", config, 1.19f, 0.8f}, // 0.784 lifted to 0.8
        {"just below the blocked speed", config, std::nextafter(1.2f, 0.0f), 0.8f},
        {"at the blocked speed: no boost", config, 1.2f, 4.3f / 5.5f}, // 0.7818, below the floor
        {"linear fall", config, 3.0f, 2.5f / 5.5f},                    // 0.4545
        {"at target", config, 5.5f, 0.0f},
        {"above target", config, 9.0f, 0.0f},
        {"zero target, blocked", zeroTarget, 1.0f, 0.8f},
        {"zero target, moving", zeroTarget, 2.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DriveController::Demand(c.speed, c.config), c.demand, Eps) << c.name;
}

TEST(DriveModel, PowerRampsUpFasterThanItFalls) {
    const S0PrototypeConfig config;
    EXPECT_NEAR(DriveController::Ramp(0.0f, 1.0f, Step, config), 0.05f, Eps);
    EXPECT_NEAR(DriveController::Ramp(0.5f, 0.0f, Step, config), 0.47f, Eps);
    // Within one step of the demand it lands exactly on it.
    EXPECT_EQ(DriveController::Ramp(0.79f, 0.8f, Step, config), 0.8f);
    EXPECT_EQ(DriveController::Ramp(0.81f, 0.8f, Step, config), 0.8f);

    float power = 0.0f;
    for (int i = 0; i < 20; ++i)
        power = DriveController::Ramp(power, 1.0f, Step, config);
    EXPECT_NEAR(power, 1.0f, Eps) << "20 steps of 0.05 reach full power";
}

TEST(DriveModel, TorqueScalesWithEnginesAndIsCappedByTraction) {
    const S0PrototypeConfig config;
    struct Case {
        float power;
        int engines;
        int grounded;
        float torque;
    };
    const Case cases[] = {
        {0.05f, 1, 2, 2.4f}, // first step from standstill: -1.2 per wheel
        {1.0f, 1, 2, 48.0f}, // full power: -24 per wheel
        {1.0f, 2, 1, 24.0f}, // 96 wanted, one wheel passes 24
        {1.0f, 4, 2, 48.0f}, {0.5f, 2, 6, 48.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DriveController::Torque(c.power, c.engines, c.grounded, config), c.torque, Eps)
            << "power " << c.power << " engines " << c.engines << " grounded " << c.grounded;
}

class DriveOnGround : public test::VehicleTestScene {};

TEST_F(DriveOnGround, FirstStepOfAStandingCarUsesFivePercentOnBothWheels) {
    VehicleRuntime& car = SpawnStandard();
    DriveController& drive = *car.Drive();
    drive.SetEnabled(false); // stepped by hand below
    Settle();
    ASSERT_NEAR(car.MainBody()->LinearVelocity().x, 0.0f, 0.05f);

    drive.SimulateStep(Step);
    EXPECT_EQ(drive.GroundedWheelCount(), 2);
    EXPECT_NEAR(drive.PowerRatio(), 0.05f, Eps);
    EXPECT_NEAR(drive.LastAppliedTorque(), 2.4f, Eps);
    // Configuring again keeps the power and the readings.
    drive.Configure(car.MainBody(), car.Wheels(), 1, &config);
    EXPECT_NEAR(drive.PowerRatio(), 0.05f, Eps);
    EXPECT_EQ(drive.GroundedWheelCount(), 2);
    EXPECT_NEAR(drive.LastAppliedTorque(), 2.4f, Eps);

    // The torque is clockwise: the wheels start rolling towards +x.
    World().Step(Step);
    EXPECT_LT(car.Wheels()[0].body->AngularVelocity(), 0.0f);
    EXPECT_LT(car.Wheels()[1].body->AngularVelocity(), 0.0f);
}

TEST_F(DriveOnGround, WheelsInTheAirGetNoTorqueButPowerKeepsRamping) {
    VehicleRuntime& car = SpawnStandard({2.0f, 30.0f});
    DriveController& drive = *car.Drive();
    drive.SetEnabled(false);
    for (int i = 0; i < 3; ++i) {
        World().Step(Step);
        drive.SimulateStep(Step);
    }
    EXPECT_EQ(drive.GroundedWheelCount(), 0);
    EXPECT_EQ(drive.LastAppliedTorque(), 0.0f);
    EXPECT_NEAR(drive.PowerRatio(), 0.15f, Eps);
}

TEST_F(DriveOnGround, DestroyedTyreIsNeitherCountedNorDriven) {
    VehicleRuntime& car = SpawnStandard();
    DriveController& drive = *car.Drive();
    drive.SetEnabled(false);
    Settle();
    GetScene().Destroy(*car.Wheels()[1].collider);
    drive.SimulateStep(Step);
    EXPECT_EQ(drive.GroundedWheelCount(), 1);
    EXPECT_NEAR(drive.LastAppliedTorque(), 2.4f, Eps); // 0.05 × 48, under the one-wheel cap of 24
}

TEST_F(DriveOnGround, WithoutEnginesOrFrameTheStepChangesNothing) {
    VehicleBlueprint blueprint = VehicleBlueprint::CreateS0Standard();
    blueprint.engines.clear();
    VehicleRuntime& noEngine = Spawn(blueprint, {2.0f, 1.3f});
    noEngine.Drive()->SetEnabled(false);
    Settle();
    noEngine.Drive()->SimulateStep(Step);
    EXPECT_EQ(noEngine.Drive()->GroundedWheelCount(), 0);
    EXPECT_EQ(noEngine.Drive()->LastAppliedTorque(), 0.0f);
    EXPECT_EQ(noEngine.Drive()->PowerRatio(), 0.0f);

    VehicleRuntime& car = SpawnStandard({10.0f, 1.3f});
    DriveController& drive = *car.Drive();
    drive.SetEnabled(false);
    Settle();
    drive.SimulateStep(Step);
    ASSERT_EQ(drive.GroundedWheelCount(), 2);
    GetScene().Destroy(car.MainBody()->Object());
    drive.SimulateStep(Step);
    EXPECT_EQ(drive.GroundedWheelCount(), 2) << "a missing frame skips the step, readings included";
    EXPECT_NEAR(drive.PowerRatio(), 0.05f, Eps);
}

TEST_F(DriveOnGround, HeldAtStandstillReachesFullTorqueAfterTwentySteps) {
    VehicleRuntime& car = SpawnStandard();
    DriveController& drive = *car.Drive();
    drive.SetEnabled(false);
    Settle();
    for (int i = 0; i < 20; ++i) {
        // Keep the frame at standstill so every step sees v = 0, as a blocked car does.
        car.MainBody()->SetLinearVelocity({0.0f, 0.0f});
        drive.SimulateStep(Step);
    }
    EXPECT_NEAR(drive.PowerRatio(), 1.0f, Eps);
    EXPECT_NEAR(drive.LastAppliedTorque(), 48.0f, 1e-4f);
}

TEST_F(DriveOnGround, OnlyGroundedWheelsAreDriven) {
    // One controller over a wheel of a car standing on the ground and a wheel of a car falling far above
    // it: the torque goes to the grounded wheel alone, the airborne one keeps spinning freely.
    VehicleRuntime& standing = SpawnStandard();
    VehicleRuntime& falling = SpawnStandard({20.0f, 40.0f});
    standing.Drive()->SetEnabled(false);
    falling.Drive()->SetEnabled(false);
    Settle();
    DriveController& drive = GetScene().CreateObject("Drive").AddComponent<DriveController>();
    drive.SetEnabled(false);
    drive.Configure(standing.MainBody(), {falling.Wheels()[0], standing.Wheels()[0]}, 1, &config);
    for (host::Rigidbody2D* body : {standing.Wheels()[0].body.Get(), falling.Wheels()[0].body.Get()})
        body->SetAngularVelocity(0.0f);
    standing.MainBody()->SetLinearVelocity({0.0f, 0.0f});

    drive.SimulateStep(Step);
    ASSERT_EQ(drive.GroundedWheelCount(), 1);
    EXPECT_NEAR(drive.LastAppliedTorque(), 2.4f, Eps);
    World().Step(Step);
    EXPECT_LT(standing.Wheels()[0].body->AngularVelocity(), 0.0f);
    EXPECT_EQ(falling.Wheels()[0].body->AngularVelocity(), 0.0f) << "an airborne wheel got torque";
}

} // namespace
} // namespace game
