// Picking, moving, deleting, clearing, and the beams cut off from the main frame.
#include "game/build/blueprint_operations.hpp"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace game {
namespace {

const BuildRules Rules;
const S0PrototypeConfig Config;

// A design with ids numbered in list order: nodes first, then beams, wheels and engines.
EditableBlueprint Design(std::vector<Vec2> nodes, std::vector<std::pair<int, int>> beams,
                         std::vector<std::pair<Vec2, WheelSize>> wheels = {},
                         std::vector<Vec2> engines = {}) {
    EditableBlueprint design;
    for (Vec2 p : nodes)
        design.nodes.push_back({design.AllocateId(), p});
    for (auto [a, b] : beams)
        design.beams.push_back({design.AllocateId(), a, b});
    for (auto [p, size] : wheels)
        design.wheels.push_back({design.AllocateId(), p, size});
    for (Vec2 p : engines)
        design.engines.push_back({design.AllocateId(), p});
    return design;
}

TEST(FindNearestNodeIdTest, NodesBeatBeamsAndBeamsGiveTheirNearerEnd) {
    const EditableBlueprint design = Design({{0.0f, 1.0f}, {2.0f, 1.0f}, {0.5f, 1.3f}}, {{1, 2}});
    EXPECT_EQ(BlueprintOperations::FindNearestNodeId(design, {0.5f, 1.1f}, 0.5f), 3) << "node in reach wins";
    EXPECT_EQ(BlueprintOperations::FindNearestNodeId(design, {1.4f, 0.9f}, 0.5f), 2) << "nearer end";
    EXPECT_EQ(BlueprintOperations::FindNearestNodeId(design, {1.0f, 0.9f}, 0.5f), 1) << "halfway takes nodeA";
    EXPECT_EQ(BlueprintOperations::FindNearestNodeId(design, {1.0f, 2.0f}, 0.5f), -1);
}

TEST(MoveNodeTest, RefusesBeamsShorterThanTheMinimumAndTargetsOutsideTheArea) {
    EditableBlueprint design = Design({{-1.0f, 1.0f}, {0.0f, 1.0f}, {0.25f, 1.0f}}, {{1, 2}, {2, 3}});
    const EditableBlueprint before = design;
    EXPECT_FALSE(BlueprintOperations::MoveNode(design, 2, {0.1f, 1.0f}, Rules, &Config));
    EXPECT_FALSE(BlueprintOperations::MoveNode(design, 2, {0.0f, 4.75f}, Rules, &Config));
    EXPECT_FALSE(BlueprintOperations::MoveNode(design, 99, {0.0f, 2.0f}, Rules, &Config));
    EXPECT_EQ(design, before);
    EXPECT_TRUE(BlueprintOperations::MoveNode(design, 2, {0.0f, 2.0f}, Rules, &Config));
    EXPECT_EQ(design.nodes[1].position, (Vec2{0.0f, 2.0f}));
}

TEST(MoveNodeTest, CarriesThePartsOnTheNode) {
    EditableBlueprint design = Design({{-1.0f, 1.0f}, {1.0f, 1.0f}}, {{1, 2}},
                                      {{{1.0f, 1.0f}, WheelSize::Small}}, {{1.02f, 1.0f}, {0.95f, 1.0f}});
    ASSERT_TRUE(BlueprintOperations::MoveNode(design, 2, {1.0f, 2.0f}, Rules, &Config));
    EXPECT_EQ(design.wheels[0].position, (Vec2{1.0f, 2.0f}));
    EXPECT_EQ(design.engines[0].position, (Vec2{1.02f, 2.0f}));
    EXPECT_EQ(design.engines[1].position, (Vec2{0.95f, 1.0f})) << "0.05 m away stays";

    EditableBlueprint near =
        Design({{-1.0f, 1.0f}, {1.0f, 1.0f}}, {{1, 2}}, {{{0.95f, 1.0f}, WheelSize::Small}});
    ASSERT_TRUE(BlueprintOperations::MoveNode(near, 2, {1.0f, 2.0f}, Rules, &Config));
    EXPECT_EQ(near.wheels[0].position, (Vec2{0.95f, 1.0f}));
}

TEST(MoveNodeTest, RefusedWhileAnyWheelsOverlap) {
    EditableBlueprint design =
        Design({{-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 2.0f}}, {{1, 2}, {2, 3}},
               {{{-1.0f, 1.0f}, WheelSize::Small}, {{1.0f, 2.0f}, WheelSize::Small}}, {{-1.0f, 1.0f}});
    EditableBlueprint before = design;
    // Node 1 carries its wheel and engine next to the other wheel: the whole move is taken back.
    EXPECT_FALSE(BlueprintOperations::MoveNode(design, 1, {0.5f, 2.0f}, Rules, &Config));
    EXPECT_EQ(design, before);

    design.wheels[1].position = {-0.5f, 1.0f}; // now overlapping the first wheel
    before = design;
    EXPECT_FALSE(BlueprintOperations::MoveNode(design, 3, {2.0f, 3.0f}, Rules, &Config)) << "unrelated node";
    EXPECT_EQ(design, before);
}

TEST(MoveNearestEditableTest, APartMountedOnANodeMovesRatherThanTheNode) {
    // A wheel on node 2, the top end of the vertical beam: grabbed there, the wheel moves down the beam.
    const EditableBlueprint design = Design({{0.0f, 1.0f}, {0.0f, 2.5f}, {2.0f, 1.0f}}, {{1, 2}, {1, 3}},
                                            {{{0.0f, 2.5f}, WheelSize::Small}});
    EditableBlueprint moved = design;
    ASSERT_TRUE(
        BlueprintOperations::MoveNearestEditable(moved, {0.02f, 2.5f}, {0.0f, 1.75f}, Rules, &Config));
    EXPECT_NEAR(Distance(moved.wheels[0].position, {0.0f, 1.75f}), 0.0f, 1e-6f);
    EXPECT_EQ(moved.nodes, design.nodes);
}

TEST(MoveNearestEditableTest, PartFirstThenTheWiderNodeSearch) {
    // Frame: node 1 (0, 1) with a vertical beam to node 2 and a horizontal beam to node 3. Wheel 6 sits
    // on the vertical beam 0.3 m from the grab point, node 1 is 0.42 m from it, no frame within 0.154 m.
    const EditableBlueprint design =
        Design({{0.0f, 1.0f}, {0.0f, 2.5f}, {2.0f, 1.0f}}, {{1, 2}, {1, 3}},
               {{{0.0f, 1.3f}, WheelSize::Small}, {{1.5f, 1.0f}, WheelSize::Small}});
    const Vec2 grab{0.3f, 1.3f};

    EditableBlueprint moved = design;
    ASSERT_TRUE(BlueprintOperations::MoveNearestEditable(moved, grab, {0.05f, 2.0f}, Rules, &Config));
    EXPECT_NEAR(Distance(moved.wheels[0].position, {0.0f, 2.0f}), 0.0f, 1e-6f);
    EXPECT_EQ(moved.nodes, design.nodes);

    // The wheel cannot go next to wheel 7, so node 1 moves instead.
    EditableBlueprint fallback = design;
    ASSERT_TRUE(BlueprintOperations::MoveNearestEditable(fallback, grab, {1.2f, 1.0f}, Rules, &Config));
    EXPECT_EQ(fallback.wheels, design.wheels);
    EXPECT_EQ(fallback.nodes[0].position, (Vec2{1.2f, 1.0f}));

    EditableBlueprint nothing = design;
    EXPECT_FALSE(
        BlueprintOperations::MoveNearestEditable(nothing, {3.0f, 3.0f}, {0.0f, 2.0f}, Rules, &Config));
    EXPECT_EQ(nothing, design);
}

TEST(MoveNearestPartTest, AWheelInReachTakesPrecedenceOverACloserEngine) {
    EditableBlueprint design =
        Design({{-1.0f, 1.0f}, {1.0f, 1.0f}}, {{1, 2}}, {{{0.3f, 1.0f}, WheelSize::Small}}, {{0.0f, 1.0f}});
    ASSERT_TRUE(BlueprintOperations::MoveNearestPart(design, {0.0f, 1.0f}, {-0.8f, 1.0f}, Rules));
    EXPECT_NEAR(Distance(design.wheels[0].position, {-0.8f, 1.0f}), 0.0f, 1e-6f);
    EXPECT_EQ(design.engines[0].position, (Vec2{0.0f, 1.0f}));
    // Off the frame: nothing moves.
    EXPECT_FALSE(BlueprintOperations::MoveNearestPart(design, {0.0f, 1.0f}, {0.0f, 3.0f}, Rules));
}

TEST(DeleteNearestTest, WheelsFirstThenEnginesThenTheFirstBeamInReach) {
    EditableBlueprint design = Design({{-1.0f, 1.0f}, {1.0f, 1.0f}, {-1.0f, 1.2f}, {1.0f, 1.2f}},
                                      {{1, 2}, {3, 4}}, {{{0.0f, 1.0f}, WheelSize::Small}}, {{0.5f, 1.2f}});
    const int nextId = design.nextId;
    ASSERT_TRUE(BlueprintOperations::DeleteNearest(design, {0.1f, 1.1f}, 0.45f));
    EXPECT_TRUE(design.wheels.empty());
    ASSERT_TRUE(BlueprintOperations::DeleteNearest(design, {0.1f, 1.1f}, 0.45f));
    EXPECT_TRUE(design.engines.empty());
    // Both beams are in reach and the upper one is nearer; the earlier one goes, with its nodes.
    ASSERT_TRUE(BlueprintOperations::DeleteNearest(design, {0.1f, 1.15f}, 0.45f));
    ASSERT_EQ(design.beams.size(), 1u);
    EXPECT_EQ(design.beams[0].id, 6);
    EXPECT_EQ(design.nodes, (std::vector<EditableNode>{{3, {-1.0f, 1.2f}}, {4, {1.0f, 1.2f}}}));
    ASSERT_TRUE(BlueprintOperations::DeleteNearest(design, {0.1f, 1.15f}, 0.45f));
    EXPECT_TRUE(design.nodes.empty());
    EXPECT_EQ(design.nextId, nextId);
    EXPECT_FALSE(BlueprintOperations::DeleteNearest(design, {0.1f, 1.15f}, 0.45f));
}

TEST(ClearTest, EmptiesEveryListButKeepsNameAndCounter) {
    EditableBlueprint empty;
    EXPECT_FALSE(BlueprintOperations::Clear(empty));
    EditableBlueprint lone = Design({}, {}, {{{0.0f, 1.0f}, WheelSize::Small}});
    lone.id = "level-3-player";
    ASSERT_TRUE(BlueprintOperations::Clear(lone));
    EXPECT_TRUE(lone.wheels.empty());
    EXPECT_EQ(lone.id, "level-3-player");
    EXPECT_EQ(lone.nextId, 2);
}

TEST(DisconnectedBeamIdsTest, TheFrameOfTheFirstBeamIsTheMainFrame) {
    using Ids = std::set<std::int32_t>;
    // Nodes A..E are ids 1..5.
    const std::vector<Vec2> nodes{{0.0f, 1.0f}, {1.0f, 1.0f}, {2.0f, 1.0f}, {0.0f, 3.0f}, {1.0f, 3.0f}};
    EditableBlueprint split = Design(nodes, {{1, 2}, {2, 3}, {4, 5}});
    EXPECT_EQ(BlueprintOperations::DisconnectedBeamIds(split), (Ids{8}));
    ASSERT_TRUE(BlueprintOperations::DeleteNearest(split, {0.5f, 1.0f}, 0.1f));
    EXPECT_EQ(BlueprintOperations::DisconnectedBeamIds(split), (Ids{8}));

    // A–B, C–D, B–C: the second pass reaches D.
    const EditableBlueprint chained = Design(nodes, {{1, 2}, {3, 4}, {2, 3}});
    EXPECT_EQ(BlueprintOperations::DisconnectedBeamIds(chained), Ids{});
    EXPECT_EQ(BlueprintOperations::DisconnectedBeamIds(EditableBlueprint{}), Ids{});

    // However large, a frame not holding the first beam is reported whole.
    const EditableBlueprint big = Design(nodes, {{4, 5}, {1, 2}, {2, 3}, {3, 1}});
    EXPECT_EQ(BlueprintOperations::DisconnectedBeamIds(big), (Ids{7, 8, 9}));
}

} // namespace
} // namespace game
