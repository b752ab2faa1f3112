// Mass, cost, power and centre of mass of a design, and the part parameters they come from.
#include "game/domain/blueprint_metrics_calculator.hpp"
#include "game/domain/s0_prototype_config.hpp"
#include "game/domain/vehicle_blueprint.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(S0PrototypeConfigTest, WheelLookupsTreatEveryNonZeroSizeAsLarge) {
    const S0PrototypeConfig config;
    EXPECT_EQ(config.WheelRadius(WheelSize::Small), 0.45f);
    EXPECT_EQ(config.WheelRadius(WheelSize::Large), 0.75f);
    EXPECT_EQ(config.WheelMass(WheelSize::Small), 4.0f);
    EXPECT_EQ(config.WheelMass(WheelSize::Large), 8.0f);
    EXPECT_EQ(config.WheelCost(WheelSize::Small), 8.0f);
    EXPECT_EQ(config.WheelCost(WheelSize::Large), 14.0f);
    // Values outside the enum must still give a usable wheel: both 2 and -1 get the large figures,
    // because only zero counts as small.
    EXPECT_EQ(config.WheelRadius(static_cast<WheelSize>(2)), 0.75f);
    EXPECT_EQ(config.WheelCost(static_cast<WheelSize>(-1)), 14.0f);
}

TEST(BlueprintMetricsTest, EmptyDesignWeighsNothingAndCentresAtTheOrigin) {
    const BlueprintMetrics metrics =
        BlueprintMetricsCalculator::Calculate(VehicleBlueprint{}, S0PrototypeConfig{});
    // With no parts the total mass is 0, so a plain weighted average would be 0/0 and give NaN.
    // The centre has to come back as the origin.
    EXPECT_EQ(metrics, BlueprintMetrics(0.0f, 0.0f, 0.0f, Vec2{0.0f, 0.0f}));
}

TEST(BlueprintMetricsTest, StandardVehicle) {
    const BlueprintMetrics metrics =
        BlueprintMetricsCalculator::Calculate(VehicleBlueprint::CreateS0Standard(), S0PrototypeConfig{});
    // The beams measure 2.7 + 2 × 1.185 = 5.07 m and weigh 1 per metre. Two large wheels add 16
    // and the engine 10, giving 31.07. Cost follows the same way: 5.07 + 28 + 20 = 53.07.
    EXPECT_NEAR(metrics.Mass(), 31.07f, 1e-3f);
    EXPECT_NEAR(metrics.Cost(), 53.07f, 1e-3f);
    EXPECT_EQ(metrics.Power(), 100.0f);
    EXPECT_NEAR(metrics.CenterOfMass().x, 0.0f, 1e-5f);
    // The sloping beams pull up by 2.37 × 0.275 = 0.65 and the engine by 10 × 0.08 = 0.8, while
    // the wheels pull down by 16 × 0.38 = 6.08. That leaves -4.63 / 31.07 = -0.149.
    EXPECT_NEAR(metrics.CenterOfMass().y, -0.149f, 1e-3f);
}

TEST(BlueprintMetricsTest, BeamsAloneWeighAndCostTheirLength) {
    VehicleBlueprint beams;
    // The lengths are whole numbers, 5 (a 3-4-5 triangle) and 2, so mass and cost can be compared
    // exactly.
    beams.beams = {BeamData({0.0f, 0.0f}, {3.0f, 4.0f}), BeamData({0.0f, 0.0f}, {0.0f, 2.0f})};
    const BlueprintMetrics metrics = BlueprintMetricsCalculator::Calculate(beams, S0PrototypeConfig{});
    EXPECT_EQ(metrics.Mass(), 7.0f);
    EXPECT_EQ(metrics.Cost(), 7.0f);
    EXPECT_EQ(metrics.Power(), 0.0f);
    // Each beam's mass sits at its midpoint: (5·(1.5, 2) + 2·(0, 1)) / 7.
    EXPECT_FLOAT_EQ(metrics.CenterOfMass().x, 7.5f / 7.0f);
    EXPECT_FLOAT_EQ(metrics.CenterOfMass().y, 12.0f / 7.0f);
}

TEST(BlueprintMetricsTest, EachEngineAddsItsMassCostAndPower) {
    VehicleBlueprint design = VehicleBlueprint::CreateS0Standard();
    const BlueprintMetrics one = BlueprintMetricsCalculator::Calculate(design, S0PrototypeConfig{});
    design.engines.emplace_back(Vec2{1.0f, 1.0f});
    const BlueprintMetrics two = BlueprintMetricsCalculator::Calculate(design, S0PrototypeConfig{});
    // Compares differences between two totals, which carry float rounding from the beam lengths,
    // hence the tolerant comparison. Power is a sum of whole hundreds and is compared exactly.
    EXPECT_FLOAT_EQ(two.Mass() - one.Mass(), 10.0f);
    EXPECT_FLOAT_EQ(two.Cost() - one.Cost(), 20.0f);
    EXPECT_EQ(two.Power(), 200.0f);
}

TEST(BlueprintMetricsTest, ALoneWheelIsItsOwnCentreOfMass) {
    VehicleBlueprint wheel;
    wheel.wheels = {WheelData({0.3f, -1.7f}, WheelSize::Small)};
    const BlueprintMetrics metrics = BlueprintMetricsCalculator::Calculate(wheel, S0PrototypeConfig{});
    // Exact equality can hold because the mass is 4: scaling a float by a power of two and
    // dividing it out again loses nothing.
    EXPECT_EQ(metrics.CenterOfMass(), (Vec2{0.3f, -1.7f}));
    EXPECT_EQ(metrics.Mass(), 4.0f);
    EXPECT_EQ(metrics.Cost(), 8.0f);
}

} // namespace
} // namespace game
