// The frame connectivity and wheel overlap rules that the editing operations and the pre-launch check share.
#include "game/domain/blueprint_analysis.hpp"
#include "game/domain/node_index.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace game {
namespace {

using Ids = std::set<std::int32_t>;

// Beams given as node id pairs; beam ids are 100, 101, … in list order. Nodes do not matter to the rule.
EditableBlueprint Frame(std::vector<std::pair<int, int>> ends) {
    EditableBlueprint design;
    std::int32_t id = 100;
    for (auto [a, b] : ends)
        design.beams.push_back({id++, a, b});
    design.nextId = id;
    return design;
}

TEST(DisconnectedBeamIdsTest, AChainListedBackwardsIsOneFrame) {
    // 1–2 first, then the chain 50–49, 49–48, …, 3–2 listed from its far end: each pass over the list
    // in list order would reach one more beam, so a single pass leaves almost all of it cut off.
    std::vector<std::pair<int, int>> ends{{1, 2}};
    for (int n = 50; n > 2; --n)
        ends.emplace_back(n, n - 1);
    EXPECT_EQ(BlueprintAnalysis::DisconnectedBeamIds(Frame(ends)), Ids{});

    ends.emplace_back(70, 71); // a separate stub at the end
    ends.emplace_back(71, 72);
    EXPECT_EQ(BlueprintAnalysis::DisconnectedBeamIds(Frame(ends)), (Ids{149, 150}));
}

TEST(DisconnectedBeamIdsTest, TheFirstBeamDecidesWhichFrameIsMain) {
    EXPECT_EQ(BlueprintAnalysis::DisconnectedBeamIds(Frame({})), Ids{});
    EXPECT_EQ(BlueprintAnalysis::DisconnectedBeamIds(Frame({{1, 2}})), Ids{});
    // A stub first: the large frame after it is the one reported.
    EXPECT_EQ(BlueprintAnalysis::DisconnectedBeamIds(Frame({{9, 8}, {1, 2}, {2, 3}, {3, 1}})),
              (Ids{101, 102, 103}));
    // Beams joined only through a node id that no node carries still join.
    EXPECT_EQ(BlueprintAnalysis::DisconnectedBeamIds(Frame({{1, 2}, {2, 777}, {777, 5}})), Ids{});
    // The same beam twice and a beam from a node to itself.
    EXPECT_EQ(BlueprintAnalysis::DisconnectedBeamIds(Frame({{1, 2}, {1, 2}, {4, 4}, {2, 3}})), (Ids{102}));
}

TEST(CountWheelInterferencesTest, CountsPairsCloserThanTheirRadiiLessTheAllowance) {
    const float small = 0.45f;
    const float large = 0.75f;
    auto count = [&](std::vector<EditableWheel> wheels) {
        return BlueprintAnalysis::CountWheelInterferences(wheels, small, large);
    };
    const WheelSize odd = static_cast<WheelSize>(7); // any size but 0 is large
    struct Case {
        const char* what;
        std::vector<EditableWheel> wheels;
        int pairs;
    };
    const Case cases[] = {
        {"none", {}, 0},
        {"one", {{1, {0.0f, 1.0f}, WheelSize::Small}}, 0},
        {"small pair touching",
         {{1, {0.0f, 1.0f}, WheelSize::Small}, {2, {0.9f, 1.0f}, WheelSize::Small}},
         0},
        {"small pair a millimetre in",
         {{1, {0.0f, 1.0f}, WheelSize::Small}, {2, {0.899f, 1.0f}, WheelSize::Small}},
         1},
        {"small and large touching", {{1, {0.0f, 1.0f}, WheelSize::Small}, {2, {1.2f, 1.0f}, odd}}, 0},
        {"small and odd-sized overlapping", {{1, {0.0f, 1.0f}, WheelSize::Small}, {2, {1.1f, 1.0f}, odd}}, 1},
        {"three on one spot",
         {{1, {0.0f, 1.0f}, WheelSize::Small},
          {2, {0.0f, 1.0f}, WheelSize::Small},
          {3, {0.0f, 1.0f}, WheelSize::Large}},
         3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(count(c.wheels), c.pairs) << c.what;
}

TEST(NodeIndexTest, FindsTheFirstNodeOfAnIdAndNothingForAMissingOne) {
    const std::vector<EditableNode> nodes{
        {5, {1.0f, 2.0f}}, {2, {3.0f, 4.0f}}, {5, {9.0f, 9.0f}}, {-1, {7.0f, 7.0f}}};
    const NodeIndex index(nodes);
    EXPECT_EQ(index.Find(5), (Vec2{1.0f, 2.0f}));
    EXPECT_EQ(index.Find(2), (Vec2{3.0f, 4.0f}));
    EXPECT_EQ(index.Find(-1), (Vec2{7.0f, 7.0f}));
    EXPECT_EQ(index.Find(3), std::nullopt);
    EXPECT_EQ(index.PositionOrOrigin(3), (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(NodeIndex({}).Find(1), std::nullopt);
}

} // namespace
} // namespace game
