// The frame connectivity and wheel overlap rules that the editing operations and the pre-launch check share.
#include "game/domain/blueprint_analysis.hpp"
#include "game/domain/node_index.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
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

TEST(CountWheelInterferencesTest, ManyWheelsCountAsEveryPairCompared) {
    // Random crowds around the reach, on a grid (ties along x), and with wheels not on the finite plane.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(-4.0f, 4.0f);
    const WheelSize sizes[] = {WheelSize::Small, WheelSize::Large};
    for (int round = 0; round < 40; ++round) {
        const float small = round % 5 == 4 ? 0.0f : 0.45f;
        const float large = 0.75f;
        std::vector<EditableWheel> wheels;
        const int n = 32 + round * 7;
        for (int i = 0; i < n; ++i) {
            Vec2 p{coordinate(random), coordinate(random)};
            if (round % 3 == 0)
                p = {std::round(p.x * 2.0f) * 0.45f, std::round(p.y) * 0.9f}; // exactly at the reach
            if (round % 4 == 1 && i % 10 == 3)
                p.x = i % 20 == 3 ? std::nanf("") : std::numeric_limits<float>::infinity();
            wheels.push_back({i + 1, p, sizes[random() % 2]});
        }
        int expected = 0;
        for (std::size_t i = 0; i < wheels.size(); ++i)
            for (std::size_t j = i + 1; j < wheels.size(); ++j) {
                const float ri = IsSmall(wheels[i].size) ? small : large;
                const float rj = IsSmall(wheels[j].size) ? small : large;
                expected += Distance(wheels[i].position, wheels[j].position) <
                                    ri + rj - BlueprintAnalysis::WheelOverlapAllowance
                                ? 1
                                : 0;
            }
        EXPECT_EQ(BlueprintAnalysis::CountWheelInterferences(wheels, small, large), expected)
            << "round " << round;
    }
}

} // namespace
} // namespace game
