// Placing wheels and engines on the frame: snapping, spacing and limits.
#include "fixtures/blueprint_fixtures.hpp"
#include "game/build/blueprint_operations.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace game {
namespace {

// Default rules and configuration shared by the tests. Both are const, so a test that needs other
// limits copies Rules first, as the limits test does.
const BuildRules Rules;
const S0PrototypeConfig Config;

// Builds a two-metre horizontal beam at height 1. The stroke takes ids 1 and 2 for its nodes and 3
// for the beam, so the first part a test adds gets id 4.
EditableBlueprint Bar() {
    EditableBlueprint design;
    BlueprintOperations::AddPolyline(design, std::vector<Vec2>{{-1.0f, 1.0f}, {1.0f, 1.0f}}, Rules);
    return design;
}

TEST(PartPlacementTest, PartsLandOnTheNearestFramePointStrictlyInReach) {
    EditableBlueprint design = Bar();
    ASSERT_TRUE(BlueprintOperations::AddWheel(design, {0.3f, 0.8f}, WheelSize::Small, Rules, &Config));
    // The snapped x comes from projecting onto the beam and may carry rounding error, while y is
    // exact because both ends lie at height 1.
    EXPECT_NEAR(design.wheels[0].position.x, 0.3f, 1e-6f);
    EXPECT_EQ(design.wheels[0].position.y, 1.0f);
    EXPECT_EQ(design.wheels[0].id, 4);
    const EditableBlueprint before = design;
    // This point is 0.3 m below the bar. Its foot lies 1 m from the wheel already there, more than
    // the 0.9 m two small wheels need, so distance to the frame is what refuses it and not
    // spacing.
    EXPECT_FALSE(BlueprintOperations::AddWheel(design, {-0.7f, 0.7f}, WheelSize::Small, Rules, &Config));
    EXPECT_FALSE(BlueprintOperations::AddEngine(design, {-0.7f, 0.7f}, Rules));
    EXPECT_EQ(design, before);

    // 0.1 m beyond the bar's end, the part lands on the end itself.
    ASSERT_TRUE(BlueprintOperations::AddEngine(design, {1.1f, 1.0f}, Rules));
    EXPECT_EQ(design.engines[0].position, (Vec2{1.0f, 1.0f}));
    EXPECT_EQ(design.nextId, 6);
}

TEST(PartPlacementTest, SnappingAtExactlyTheRadiusMovesThePointButFails) {
    EditableBlueprint design;
    design.nodes = {{1, {0.0f, 1.0f}}};
    design.nextId = 2;
    Vec2 snapped;
    // Reach is a strict comparison: a distance of 0.25 fails with radius 0.25 and passes with
    // 0.2501. The output point is written in both cases, so callers must go by the returned bool
    // and not by whether the point changed.
    EXPECT_FALSE(BlueprintOperations::TrySnapToFrame(design, {0.25f, 1.0f}, 0.25f, snapped));
    EXPECT_EQ(snapped, (Vec2{0.0f, 1.0f}));
    EXPECT_TRUE(BlueprintOperations::TrySnapToFrame(design, {0.25f, 1.0f}, 0.2501f, snapped));
    // A node without beams is frame too.
    EXPECT_TRUE(BlueprintOperations::IsAttached(design, {0.0f, 1.05f}, 0.06f));
}

TEST(PartPlacementTest, WheelSpacing) {
    struct Case {
        WheelSize first, second;
        float apart;
        bool valid;
    };
    const Case cases[] = {
        {WheelSize::Small, WheelSize::Small, 0.9f, true},
        {WheelSize::Small, WheelSize::Small, 0.85f, false},
        {WheelSize::Small, WheelSize::Large, 1.19995f, true},
        {WheelSize::Small, WheelSize::Large, 1.1998f, false},
        {WheelSize::Large, static_cast<WheelSize>(2), 1.5f, true},
        {WheelSize::Large, static_cast<WheelSize>(2), 1.45f, false},
    };
    for (const Case& c : cases) {
        EditableBlueprint design;
        design.wheels = {{1, {0.0f, 1.0f}, c.first}};
        design.nextId = 2;
        EXPECT_EQ(BlueprintOperations::CanPlaceWheel(design, {c.apart, 1.0f}, c.second, Rules, &Config),
                  c.valid)
            << c.apart;
        // The last argument is the index of a wheel to leave out, not its id, which is 1 here.
        // With the sole wheel left out nothing can collide, so even the distances refused above
        // are valid.
        EXPECT_TRUE(
            BlueprintOperations::IsWheelPositionValid(design, {c.apart, 1.0f}, c.second, Rules, &Config, 0));
    }
}

TEST(PartPlacementTest, LimitsAndEngineStacking) {
    EditableBlueprint design = Bar();
    BuildRules rules = Rules;
    rules.maxWheels = 2;
    rules.maxEngines = 2;
    EXPECT_TRUE(BlueprintOperations::AddWheel(design, {-1.0f, 1.0f}, WheelSize::Small, rules));
    EXPECT_TRUE(BlueprintOperations::AddWheel(design, {1.0f, 1.0f}, WheelSize::Small, rules));
    // The bar's middle is 1 m from both wheels, beyond the 0.9 m they need, so the wheel limit is
    // what refuses it.
    EXPECT_FALSE(BlueprintOperations::AddWheel(design, {0.0f, 1.0f}, WheelSize::Small, rules))
        << "at the limit";
    EXPECT_TRUE(BlueprintOperations::AddEngine(design, {0.0f, 1.0f}, rules));
    EXPECT_TRUE(BlueprintOperations::AddEngine(design, {0.0f, 1.0f}, rules)) << "engines may share a point";
    EXPECT_FALSE(BlueprintOperations::AddEngine(design, {0.5f, 1.0f}, rules)) << "at the limit";
    // The bar used ids 1 to 3, two wheels 4 and 5, two engines 6 and 7. The two refusals in
    // between left the counter alone, so 8 is next.
    EXPECT_EQ(design.nextId, 8) << "refusals allocate no id";

    const EditableBlueprint full = fixtures::MaximalDesign();
    EditableBlueprint copy = full;
    EXPECT_FALSE(BlueprintOperations::AddWheel(copy, {3.8f, 1.0f}, WheelSize::Small, Rules, &Config));
    EXPECT_FALSE(BlueprintOperations::AddEngine(copy, {3.8f, 1.0f}, Rules));
    EXPECT_EQ(copy, full);
}

TEST(PartPlacementTest, WheelRadiusWithoutAConfiguration) {
    EXPECT_EQ(BlueprintOperations::WheelRadius(WheelSize::Small, nullptr), 0.45f);
    EXPECT_EQ(BlueprintOperations::WheelRadius(WheelSize::Large, nullptr), 0.75f);
    S0PrototypeConfig big;
    big.largeWheelRadius = 2.0f;
    // A size outside the enum takes the large radius, here from the configuration instead of the
    // built-in 0.75.
    EXPECT_EQ(BlueprintOperations::WheelRadius(static_cast<WheelSize>(7), &big), 2.0f);
}

TEST(PartPlacementTest, ThreeWheelsAtOnePointAreThreeInterferences) {
    EditableBlueprint design;
    design.wheels = {{1, {0.0f, 1.0f}, WheelSize::Small},
                     {2, {0.0f, 1.0f}, WheelSize::Small},
                     {3, {0.0f, 1.0f}, WheelSize::Large}};
    design.nextId = 4;
    // The wheels form three pairs, 1-2, 1-3 and 2-3, each at distance 0. The null configuration
    // makes the check use the built-in radii.
    EXPECT_EQ(BlueprintOperations::CountWheelInterferences(design, Rules, nullptr), 3);
}

TEST(PartPlacementTest, NothingAttachesToADesignWithoutFrame) {
    EditableBlueprint design;
    design.wheels = {{1, {0.0f, 1.0f}, WheelSize::Small}};
    design.nextId = 2;
    const EditableBlueprint before = design;
    // The wheel already at this point is not frame, so nothing can snap to it. The engine and
    // IsAttached checks below show the same without wheel spacing playing a part.
    EXPECT_FALSE(BlueprintOperations::AddWheel(design, {0.0f, 1.0f}, WheelSize::Small, Rules, &Config));
    EXPECT_FALSE(BlueprintOperations::AddEngine(design, {0.0f, 1.0f}, Rules));
    EXPECT_FALSE(BlueprintOperations::IsAttached(design, {0.0f, 1.0f}, 0.06f));
    EXPECT_EQ(design, before);
}

} // namespace
} // namespace game
