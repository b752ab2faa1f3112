// The design records: a new design's text, exact copies, the runtime form and the standard vehicle.
#include "fixtures/blueprint_fixtures.hpp"
#include "game/domain/blueprint_json.hpp"
#include "game/domain/build_rules.hpp"
#include "game/domain/editable_blueprint.hpp"
#include "game/domain/vehicle_blueprint.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

namespace game {
namespace {

TEST(EditableBlueprintTest, NewDesignWritesEveryKeyCompactlyAndClonesEqual) {
    const EditableBlueprint design;
    // Pins the exact text, including key order, the absence of spaces, and empty lists being
    // written rather than left out.
    EXPECT_EQ(
        BlueprintJson::Write(design),
        R"({"id":"editable","schemaVersion":1,"nextId":1,"nodes":[],"beams":[],"wheels":[],"engines":[]})");
    EXPECT_EQ(design.Clone(), design);
}

TEST(EditableBlueprintTest, ElementsWriteTheirKeysInFieldOrderWithSizeAsAnInteger) {
    EditableBlueprint design;
    design.id = "level-2-player";
    design.nextId = 9;
    design.nodes = {{1, {-1.35f, 0.1f}}, {2, {1.0f, 1.0f}}};
    design.beams = {{3, 1, 2}};
    // The second wheel has a size outside the enum. It must be written as the plain integer 2,
    // neither refused nor turned into a known size.
    design.wheels = {{4, {0.5f, 1.0f}, WheelSize::Large}, {5, {1.0f, 1.0f}, static_cast<WheelSize>(2)}};
    design.engines = {{6, {0.25f, 1.0f}}};
    // Coordinates appear in short decimal form: -1.35 rather than the longer expansion of the
    // nearest float, and 1 rather than 1.0.
    EXPECT_EQ(
        BlueprintJson::Write(design),
        R"({"id":"level-2-player","schemaVersion":1,"nextId":9,)"
        R"("nodes":[{"id":1,"position":{"x":-1.35,"y":0.1}},{"id":2,"position":{"x":1,"y":1}}],)"
        R"("beams":[{"id":3,"nodeA":1,"nodeB":2}],)"
        R"("wheels":[{"id":4,"position":{"x":0.5,"y":1},"size":1},{"id":5,"position":{"x":1,"y":1},"size":2}],)"
        R"("engines":[{"id":6,"position":{"x":0.25,"y":1}}]})");
    const EditableBlueprint copy = design.Clone();
    EXPECT_EQ(copy, design);
    // Compares bit patterns, since neither -1.35 nor 0.1 has an exact binary form and a copy that
    // rounded them would differ in the last bits.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(copy.nodes[0].position.x), std::bit_cast<std::uint32_t>(-1.35f));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(copy.nodes[0].position.y), std::bit_cast<std::uint32_t>(0.1f));
}

TEST(EditableBlueprintTest, CloneIsIndependentAndCarriesNextId) {
    EditableBlueprint design = fixtures::StandardDesign();
    EditableBlueprint copy = design.Clone();
    ASSERT_EQ(copy, design);
    copy.nodes[0].position.x += 1.0f;
    copy.wheels.pop_back();
    EXPECT_NE(copy, design);
    // Both designs hand out the same id: the copy took over the counter's value, and advancing one
    // counter leaves the other alone.
    EXPECT_EQ(design.AllocateId(), copy.AllocateId());
}

TEST(EditableBlueprintTest, CloneOfADesignTheTextCannotCarryIsStillExact) {
    EditableBlueprint design;
    // JSON has no way to write NaN, so a clone made by way of the text would lose this node. NaN
    // also differs from itself, so the test checks the fields one by one instead of comparing
    // whole designs.
    design.nodes = {{1, {NAN, 1.0f}}};
    design.nextId = 2;
    const EditableBlueprint copy = design.Clone();
    EXPECT_TRUE(std::isnan(copy.nodes[0].position.x));
    EXPECT_EQ(copy.nextId, 2);
}

TEST(EditableBlueprintTest, AllocateIdHandsOutTheCounterAndAdvancesIt) {
    EditableBlueprint design;
    // The counter starts at 1 and holds the next free id: two calls return 1 and 2 and leave it at
    // 3.
    EXPECT_EQ(design.AllocateId(), 1);
    EXPECT_EQ(design.AllocateId(), 2);
    EXPECT_EQ(design.nextId, 3);
}

TEST(EditableBlueprintTest, ToRuntimeKeepsOrderAndCopiesNameAndVersion) {
    EditableBlueprint empty;
    empty.id = "empty";
    // ToRuntime copies the version without judging it. Refusing unknown versions is left to Read
    // and FindFault.
    empty.schemaVersion = 7;
    const VehicleBlueprint none = empty.ToRuntime();
    EXPECT_EQ(none.id, "empty");
    EXPECT_EQ(none.schemaVersion, 7);
    EXPECT_TRUE(none.beams.empty() && none.wheels.empty() && none.engines.empty());

    EditableBlueprint design;
    design.nodes = {{1, {-1.35f, 0.0f}}, {2, {1.35f, 0.0f}}, {3, {0.0f, 0.55f}}};
    // Beam 4 names its nodes as 2 then 3, so its runtime form must run from (1.35, 0) to (0,
    // 0.55). Neither the ends of a beam nor the beams themselves may be sorted.
    design.beams = {{4, 2, 3}, {5, 1, 2}};
    // The right-hand part comes first in both lists, which would reveal any reordering by
    // position.
    design.wheels = {{6, {1.0f, 0.0f}, WheelSize::Small}, {7, {-1.0f, 0.0f}, WheelSize::Large}};
    design.engines = {{8, {0.5f, 0.0f}}, {9, {-0.5f, 0.0f}}};
    const VehicleBlueprint runtime = design.ToRuntime();
    ASSERT_EQ(runtime.beams.size(), 2u);
    EXPECT_EQ(runtime.beams[0], BeamData({1.35f, 0.0f}, {0.0f, 0.55f}));
    EXPECT_EQ(runtime.beams[1], BeamData({-1.35f, 0.0f}, {1.35f, 0.0f}));
    EXPECT_FLOAT_EQ(runtime.beams[1].Length(), 2.7f);
    EXPECT_EQ(runtime.wheels[0], WheelData({1.0f, 0.0f}, WheelSize::Small));
    EXPECT_EQ(runtime.wheels[1], WheelData({-1.0f, 0.0f}, WheelSize::Large));
    EXPECT_EQ(runtime.engines[0], EngineData({0.5f, 0.0f}));
    EXPECT_EQ(runtime.engines[1], EngineData({-0.5f, 0.0f}));
}

TEST(EditableBlueprintTest, ToRuntimeTakesTheLaterOfTwoNodesSharingAnId) {
    EditableBlueprint design;
    // Id 1 appears twice, so the beam starts at the later node's (0, 5). Read refuses such a
    // design, but one built in memory can still reach ToRuntime.
    design.nodes = {{1, {0.0f, 0.0f}}, {2, {1.0f, 0.0f}}, {1, {0.0f, 5.0f}}};
    design.beams = {{3, 1, 2}};
    EXPECT_EQ(design.ToRuntime().beams[0].a, (Vec2{0.0f, 5.0f}));
}

TEST(VehicleBlueprintTest, StandardVehicleHasItsFixedParts) {
    const VehicleBlueprint fresh;
    // A default-constructed vehicle and the standard one carry different ids, so the two must not
    // be taken for each other.
    EXPECT_EQ(fresh.id, "s0-standard");
    EXPECT_EQ(fresh.schemaVersion, 1);

    const VehicleBlueprint standard = VehicleBlueprint::CreateS0Standard();
    EXPECT_EQ(standard.id, "s0-standard-two-wheel");
    EXPECT_EQ(standard.schemaVersion, 1);
    ASSERT_EQ(standard.beams.size(), 3u);
    // A 2.7 m base beam carries two sloping beams that meet at (0, 0.55). Their lower ends lie on
    // the base at x = ±1.05, directly above the wheels, and not at its tips.
    EXPECT_EQ(standard.beams[0], BeamData({-1.35f, 0.0f}, {1.35f, 0.0f}));
    EXPECT_EQ(standard.beams[1], BeamData({-1.05f, 0.0f}, {0.0f, 0.55f}));
    EXPECT_EQ(standard.beams[2], BeamData({0.0f, 0.55f}, {1.05f, 0.0f}));
    ASSERT_EQ(standard.wheels.size(), 2u);
    EXPECT_EQ(standard.wheels[0], WheelData({-1.05f, -0.38f}, WheelSize::Large));
    EXPECT_EQ(standard.wheels[1], WheelData({1.05f, -0.38f}, WheelSize::Large));
    ASSERT_EQ(standard.engines.size(), 1u);
    EXPECT_EQ(standard.engines[0], EngineData({0.0f, 0.08f}));
}

TEST(BuildRulesTest, BuildAreaHoldsItsLeftAndBottomEdgesOnly) {
    // The default area runs from -3 up to but not including 4 in x, and from 0.25 up to but not
    // including 4.75 in y. A NaN coordinate counts as outside, so it can't slip through the check.
    const BuildRules rules;
    struct Case {
        Vec2 point;
        bool inside;
    };
    const Case cases[] = {
        {{-3.0f, 0.25f}, true},  {{4.0f, 1.0f}, false},    {{0.0f, 4.75f}, false}, {{3.9f, 4.7f}, true},
        {{-3.01f, 1.0f}, false}, {{0.0f, 0.2499f}, false}, {{NAN, 1.0f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules.buildBounds.Contains(c.point), c.inside) << c.point.x << ", " << c.point.y;
}

} // namespace
} // namespace game
