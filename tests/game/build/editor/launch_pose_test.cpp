// The launch copy's start pose: centred on x = 0, the lowest wheel 0.04 m above the ground line,
// wherever and however the car was drawn.
#include "game/build/editor/launch_pose.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

// The small wheel's bottom is at 40 − 0.45 = 39.55, half a metre above the large wheel's 39.05, so
// it has to end up at 0.04 + 0.5. The x span counts wheel centres and not their rims: the large
// wheel reaches 33.25, yet the middle stays at 31.5.
TEST(LaunchPose, MovesACarDrawnFarUpAndToTheSideOntoTheStart) {
    const S0PrototypeConfig config;
    VehicleBlueprint drawn;
    drawn.beams = {{{30.0f, 40.0f}, {33.0f, 40.0f}}, {{30.5f, 40.0f}, {31.5f, 41.0f}}};
    drawn.wheels = {{{30.5f, 40.0f}, WheelSize::Small}, {{32.5f, 39.8f}, WheelSize::Large}};
    drawn.engines = {EngineData({31.5f, 40.0f})};

    const VehicleBlueprint placed = LaunchPose::Apply(drawn, config);
    // x spans 30 … 33; the large wheel's bottom, 39.8 − 0.75, is the lowest point.
    const Vec2 offset{-31.5f, 0.04f - (39.8f - 0.75f)};
    EXPECT_EQ(LaunchPose::Offset(drawn, config), offset);
    ASSERT_EQ(placed.beams.size(), 2u);
    EXPECT_FLOAT_EQ(placed.beams[0].a.x, -1.5f);
    EXPECT_FLOAT_EQ(placed.beams[0].b.x, 1.5f);
    // Floats near 40 lie about 4e-6 apart, so the heights get a tolerance of 1e-5 instead of an
    // exact match.
    EXPECT_NEAR(placed.wheels[1].position.y - config.largeWheelRadius, 0.04f, 1e-5f);
    EXPECT_NEAR(placed.wheels[0].position.y - config.smallWheelRadius, 0.04f + 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(placed.engines[0].position.x, 0.0f);
    EXPECT_EQ(placed.id, drawn.id);
}

TEST(LaunchPose, WheelsHangingBelowTheFrameStillSetTheBottom) {
    const S0PrototypeConfig config;
    VehicleBlueprint drawn;
    drawn.beams = {{{-1.0f, 2.0f}, {1.0f, 2.0f}}};
    drawn.wheels = {{{-4.0f, 0.5f}, WheelSize::Small}}; // far off the frame and low
    const VehicleBlueprint placed = LaunchPose::Apply(drawn, config);
    EXPECT_FLOAT_EQ(placed.wheels[0].position.x, -4.0f + 1.5f) << "the wheel widens the span to −4 … 1";
    EXPECT_NEAR(placed.wheels[0].position.y, 0.04f + config.smallWheelRadius, 1e-6f);
}

// The engine's centre at y = 2 is lower than the beam's end at 2.5, so engines count towards the
// lowest point, by centre and without half their height.
TEST(LaunchPose, WithoutWheelsTheLowestPointSitsOnTheClearance) {
    const S0PrototypeConfig config;
    VehicleBlueprint drawn;
    drawn.beams = {{{2.0f, 3.0f}, {4.0f, 2.5f}}};
    drawn.engines = {EngineData({3.0f, 2.0f})};
    const VehicleBlueprint placed = LaunchPose::Apply(drawn, config);
    EXPECT_NEAR(placed.engines[0].position.y, 0.04f, 1e-6f);
    EXPECT_FLOAT_EQ(placed.beams[0].a.x, -1.0f);
}

TEST(LaunchPose, AnEmptyDesignStaysAsItIs) {
    const S0PrototypeConfig config;
    VehicleBlueprint empty;
    // An empty design has no span to centre and no lowest point, so the offset must be zero rather
    // than a lift to the clearance.
    empty.beams.clear();
    EXPECT_EQ(LaunchPose::Offset(empty, config), Vec2{});
    EXPECT_EQ(LaunchPose::Apply(empty, config), empty);
}

} // namespace
} // namespace game
