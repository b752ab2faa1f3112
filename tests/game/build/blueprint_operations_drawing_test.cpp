// Drawing strokes into frame beams: shared nodes, crossings, refusals and the limits.
#include "fixtures/blueprint_fixtures.hpp"
#include "game/build/blueprint_operations.hpp"
#include "game/build/build_geometry.hpp"
#include "game/domain/blueprint_json.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace game {
namespace {

using Points = std::vector<Vec2>;
using Nodes = std::vector<EditableNode>;
using Beams = std::vector<EditableBeam>;

const BuildRules Rules;

TEST(AddPolylineTest, IdsFollowTheOrderElementsAreMade) {
    EditableBlueprint design;
    ASSERT_TRUE(BlueprintOperations::AddPolyline(design, Points{{-1.0f, 1.0f}, {1.0f, 1.0f}}, Rules));
    EXPECT_EQ(design.nodes, (Nodes{{1, {-1.0f, 1.0f}}, {2, {1.0f, 1.0f}}}));
    EXPECT_EQ(design.beams, (Beams{{3, 1, 2}}));
    EXPECT_EQ(design.nextId, 4);

    // Crossing beam 3 at (0, 1): the crossing node, the two halves, then the stroke's own pieces.
    ASSERT_TRUE(BlueprintOperations::AddPolyline(design, Points{{0.0f, 0.5f}, {0.0f, 1.5f}}, Rules));
    EXPECT_EQ(
        design.nodes,
        (Nodes{
            {1, {-1.0f, 1.0f}}, {2, {1.0f, 1.0f}}, {4, {0.0f, 1.0f}}, {7, {0.0f, 0.5f}}, {9, {0.0f, 1.5f}}}));
    EXPECT_EQ(design.beams, (Beams{{5, 1, 4}, {6, 4, 2}, {8, 7, 4}, {10, 4, 9}}));
    EXPECT_EQ(design.nextId, 11);
}

TEST(AddPolylineTest, StrokeEndsSnapToTheFirstNodeInReach) {
    // Node 1 is 0.2 m from the stroke's start and node 2 only 0.1 m, but node 1 comes first in the list.
    EditableBlueprint two;
    two.nodes = {{1, {0.0f, 1.0f}}, {2, {0.3f, 1.0f}}};
    two.nextId = 3;
    ASSERT_TRUE(BlueprintOperations::AddPolyline(two, Points{{0.2f, 1.0f}, {0.2f, 2.0f}}, Rules));
    ASSERT_EQ(two.beams.size(), 1u);
    EXPECT_EQ(two.beams[0].nodeA, 1);

    EditableBlueprint single;
    single.nodes = {{1, {0.0f, 1.0f}}};
    single.nextId = 2;
    ASSERT_TRUE(BlueprintOperations::AddPolyline(single, Points{{0.2f, 1.0f}, {1.2f, 1.0f}}, Rules));
    EXPECT_EQ(single.beams[0].nodeA, 1);
    EXPECT_EQ(single.nodes[1].position, (Vec2{1.2f, 1.0f}));
}

TEST(AddPolylineTest, TracingABeamAgainAddsNothingButCounts) {
    EditableBlueprint design;
    ASSERT_TRUE(BlueprintOperations::AddPolyline(design, Points{{-1.0f, 1.0f}, {1.0f, 1.0f}}, Rules));
    const EditableBlueprint before = design;
    EXPECT_TRUE(BlueprintOperations::AddPolyline(design, Points{{1.05f, 1.02f}, {-0.98f, 0.99f}}, Rules));
    EXPECT_EQ(design, before);
}

TEST(AddPolylineTest, RefusedStrokesChangeNothing) {
    struct Case {
        const char* what;
        Points stroke;
    };
    const Case cases[] = {
        {"no point", {}},
        {"a single point", {{0.0f, 1.0f}}},
        {"two points 0.19 m apart", {{0.0f, 1.0f}, {0.19f, 1.0f}}},
        {"starting on the right edge", {{4.0f, 1.0f}, {3.0f, 1.0f}}},
        {"ending on the top edge", {{0.0f, 4.0f}, {0.0f, 4.75f}}},
        {"below the area", {{0.0f, 0.2f}, {1.0f, 0.2f}}},
        {"thinned to one point", {{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}}},
    };
    for (const Case& c : cases) {
        EditableBlueprint design = fixtures::StandardDesign();
        const EditableBlueprint before = design;
        EXPECT_FALSE(BlueprintOperations::AddPolyline(design, c.stroke, Rules)) << c.what;
        EXPECT_EQ(design, before) << c.what;
    }
    EditableBlueprint design;
    EXPECT_TRUE(BlueprintOperations::AddPolyline(design, Points{{-3.0f, 1.0f}, {-2.0f, 1.0f}}, Rules))
        << "the left edge is inside";
}

TEST(AddPolylineTest, AStrokeOverALimitIsUndoneWhole) {
    // 59 beams, then one segment through the middle of one of them: two halves and two pieces make 62.
    EditableBlueprint design = fixtures::MaximalDesign();
    design.beams.pop_back();
    BuildRules roomy = Rules;
    roomy.maxNodes = 1000;
    const EditableBlueprint before = design;
    const Points stroke{{-2.325f, 0.6f}, {-2.325f, 1.3f}};
    EXPECT_FALSE(BlueprintOperations::AddPolyline(design, stroke, roomy));
    EXPECT_EQ(design, before);
    roomy.maxBeams = 62;
    EXPECT_TRUE(BlueprintOperations::AddPolyline(design, stroke, roomy));
    EXPECT_EQ(design.beams.size(), 62u);

    // A stroke whose first segment fits and whose second breaks the node limit leaves nothing either.
    BuildRules tight = Rules;
    tight.maxNodes = 3;
    EditableBlueprint small;
    EXPECT_FALSE(BlueprintOperations::AddPolyline(
        small, Points{{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 2.0f}, {2.0f, 2.0f}}, tight));
    EXPECT_EQ(small, EditableBlueprint{});
}

TEST(AddPolylineTest, ShortPieceBeforeACrossingGetsNoBeam) {
    EditableBlueprint design;
    ASSERT_TRUE(BlueprintOperations::AddPolyline(design, Points{{0.0f, 1.0f}, {0.0f, 2.0f}}, Rules));
    ASSERT_TRUE(BlueprintOperations::AddPolyline(design, Points{{-0.1f, 1.5f}, {1.0f, 1.5f}}, Rules));
    // The vertical beam is split at (0, 1.5); the 0.1 m stub left of it is too short for a beam, so no
    // node is made at the stroke's start.
    const Nodes expected{{1, {0.0f, 1.0f}}, {2, {0.0f, 2.0f}}, {4, {0.0f, 1.5f}}, {7, {1.0f, 1.5f}}};
    ASSERT_EQ(design.nodes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(design.nodes[i].id, expected[i].id);
        EXPECT_NEAR(Distance(design.nodes[i].position, expected[i].position), 0.0f, 1e-6f) << expected[i].id;
    }
    EXPECT_EQ(design.beams, (Beams{{5, 1, 4}, {6, 4, 2}, {8, 4, 7}}));
}

TEST(AddPolylineTest, CrossingNextToABeamsEndNeverMakesABeamFromANodeToItself) {
    // The new segment crosses the vertical beam 0.015 m above its lower end: too far to count as the end,
    // near enough that the crossing would reuse the end node.
    EditableBlueprint design;
    ASSERT_TRUE(BlueprintOperations::AddPolyline(design, Points{{0.0f, 1.0f}, {0.0f, 2.0f}}, Rules));
    ASSERT_TRUE(BlueprintOperations::AddPolyline(
        design, Points{{-1.0f, 1.015f}, {-0.5f, 1.015f}, {1.0f, 1.015f}}, Rules));
    for (const EditableBeam& beam : design.beams)
        EXPECT_NE(beam.nodeA, beam.nodeB) << "beam " << beam.id;
    EXPECT_EQ(BlueprintJson::FindFault(design), std::nullopt);
}

TEST(AddPolylineTest, CrossingSeveralBeamsCutsTheStrokeInDistanceOrder) {
    EditableBlueprint design;
    ASSERT_TRUE(BlueprintOperations::AddPolyline(design, Points{{1.0f, 0.5f}, {1.0f, 2.5f}}, Rules));
    ASSERT_TRUE(BlueprintOperations::AddPolyline(design, Points{{0.0f, 0.5f}, {0.0f, 2.5f}}, Rules));
    ASSERT_TRUE(BlueprintOperations::AddPolyline(design, Points{{-1.0f, 1.5f}, {2.0f, 1.5f}}, Rules));
    // Three pieces from left to right along the stroke, each joining consecutive cut points.
    const Vec2 expected[][2] = {
        {{-1.0f, 1.5f}, {0.0f, 1.5f}}, {{0.0f, 1.5f}, {1.0f, 1.5f}}, {{1.0f, 1.5f}, {2.0f, 1.5f}}};
    const VehicleBlueprint runtime = design.ToRuntime();
    ASSERT_EQ(runtime.beams.size(), 7u);
    for (int i = 0; i < 3; ++i) {
        const BeamData& piece = runtime.beams[4 + static_cast<std::size_t>(i)];
        EXPECT_EQ(piece.a, expected[i][0]) << i;
        EXPECT_EQ(piece.b, expected[i][1]) << i;
    }
}

TEST(AddPolylineTest, EverySegmentOfAStrokeIsTried) {
    // Node N at (0, 1) on a beam to (-1, 3). Points B and C both snap to N, so the segment B–C is refused
    // (its snapped ends coincide) while the segments around it are laid.
    const Vec2 a{-2.0f, 1.0f};
    const Vec2 b{0.1f, 1.05f};
    const Vec2 c{0.15f, 0.8f};
    const Vec2 d{2.0f, 3.0f};
    struct Case {
        const char* what;
        Points stroke;
        bool accepted;
        std::size_t beamsAdded;
    };
    const Case cases[] = {
        {"refused in the middle", {a, b, c, d}, true, 2},
        {"refused first", {b, c, d}, true, 1},
        {"refused last", {a, b, c}, true, 1},
        {"refused only", {b, c}, false, 0},
    };
    for (const Case& k : cases) {
        EditableBlueprint design;
        design.nodes = {{1, {0.0f, 1.0f}}, {2, {-1.0f, 3.0f}}};
        design.beams = {{3, 1, 2}};
        design.nextId = 4;
        ASSERT_EQ(BuildGeometry::Simplify(k.stroke, Rules.simplifyTolerance).size(), k.stroke.size())
            << k.what;
        EXPECT_EQ(BlueprintOperations::AddPolyline(design, k.stroke, Rules), k.accepted) << k.what;
        EXPECT_EQ(design.beams.size(), 1 + k.beamsAdded) << k.what;
        for (std::size_t i = 1; i < design.beams.size(); ++i)
            EXPECT_TRUE(design.beams[i].nodeA == 1 || design.beams[i].nodeB == 1)
                << k.what << ": joined at N";
    }
}

} // namespace
} // namespace game
