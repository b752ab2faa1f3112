// The pre-launch check: its messages, their order, and the rules behind each.
#include "fixtures/blueprint_fixtures.hpp"
#include "game/build/blueprint_operations.hpp"
#include "game/domain/preflight_validator.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace game {
namespace {

using Messages = std::vector<std::string>;

// Every case also checks the form that hands out its wheel-pair count: the same messages, and the count
// the editor's own one gives.
Messages Validate(const EditableBlueprint& design, const BuildRules& rules = {},
                  const S0PrototypeConfig& config = {}) {
    // A count can't be negative, so -1 exposes a validator that returns without setting it.
    int pairs = -1;
    const Messages counted = PreflightValidator::Validate(design, config, rules, pairs);
    // Ties the validator's count to the editor's for every design in these tests. A change to the
    // interference rule in one place only fails here.
    EXPECT_EQ(pairs, BlueprintOperations::CountWheelInterferences(design, rules, &config));
    const Messages messages = PreflightValidator::Validate(design, config, rules);
    EXPECT_EQ(counted, messages);
    return messages;
}

// A design with ids numbered in order of the lists.
EditableBlueprint Design(std::vector<Vec2> nodes, std::vector<std::pair<int, int>> beams,
                         std::vector<EditableWheel> wheels = {}, std::vector<Vec2> engines = {}) {
    EditableBlueprint design;
    // Nodes are numbered first, so a beam's pair {1, 2} means the first and second node of the
    // list. Beams, wheels and engines then take the ids that follow.
    for (Vec2 p : nodes)
        design.nodes.push_back({design.AllocateId(), p});
    for (auto [a, b] : beams)
        design.beams.push_back({design.AllocateId(), a, b});
    for (EditableWheel wheel : wheels) {
        // Replaces whatever id the caller gave, which is why the wheels in these tests are written
        // with id 0.
        wheel.id = design.AllocateId();
        design.wheels.push_back(wheel);
    }
    for (Vec2 p : engines)
        design.engines.push_back({design.AllocateId(), p});
    return design;
}

TEST(PreflightValidatorTest, EmptyDesignNeedsABeamTwoWheelsAndAnEngine) {
    // An empty design breaks no limit and has nothing detached, so the three missing-part messages
    // are all it gets.
    EXPECT_EQ(Validate(EditableBlueprint{}),
              (Messages{"至少画一根车架梁", "至少安装两个轮胎（还差 2 个）", "至少安装一个发动机"}));
}

TEST(PreflightValidatorTest, ReadyDesignsGiveNoMessage) {
    EXPECT_EQ(Validate(fixtures::StandardDesign()), Messages{});
}

TEST(PreflightValidatorTest, WheelCountMessageCountsWhatIsMissing) {
    const EditableWheel small{0, {0.0f, 1.0f}, WheelSize::Small};
    const EditableWheel farSmall{0, {2.0f, 1.0f}, WheelSize::Small};
    // One long beam at y = 1 with every part placed on it. The two small wheels stand 2 m apart,
    // well over their combined radii of 0.9 m, so the wheel count alone decides the outcome.
    const auto frame = std::vector<Vec2>{{-1.0f, 1.0f}, {3.0f, 1.0f}};
    EXPECT_EQ(Validate(Design(frame, {{1, 2}}, {small}, {{0.0f, 1.0f}})),
              (Messages{"至少安装两个轮胎（还差 1 个）"}));
    EXPECT_EQ(Validate(Design(frame, {{1, 2}}, {small, farSmall}, {{0.0f, 1.0f}})), Messages{});
}

TEST(PreflightValidatorTest, ReportsEveryFindingInItsFixedOrder) {
    BuildRules rules;
    // Shrinks the limits so that one small design exceeds them all; even its single wheel is over
    // a maximum of 0.
    rules.maxNodes = 1;
    rules.maxBeams = 1;
    rules.maxWheels = 0;
    rules.budget = 1.0f;
    // Main frame 1–2, a stub 3–4 far away and too short, node 5 outside the area with beam 5–3.
    const EditableBlueprint design =
        Design({{0.0f, 1.0f}, {1.0f, 1.0f}, {2.0f, 3.0f}, {2.1f, 3.0f}, {5.0f, 3.0f}},
               {{1, 2}, {3, 4}, {5, 3}}, {{0, {0.5f, 2.0f}, WheelSize::Small}});
    // The cost in the budget message is 1 + 0.1 + 3 for the beams plus 8 for the small wheel,
    // 12.1. The wheel hangs 1 m above the main frame, and node 5 at x = 5 is past the right edge.
    // The comparison covers the whole list, so order matters as well as content.
    EXPECT_EQ(Validate(design, rules), (Messages{
                                           "至少安装两个轮胎（还差 1 个）",
                                           "至少安装一个发动机",
                                           "节点超过上限 1",
                                           "梁超过上限 1",
                                           "轮胎超过上限 0",
                                           "超出预算 12.1/1",
                                           "车架超出建造区域",
                                           "存在过短车架梁",
                                           "1 个轮胎未连接车架",
                                           "存在红色孤立车架",
                                       }));

    // Having no engine and having too many can't happen in one design, so the remaining messages
    // need a second one with the other limits back at their defaults.
    rules = BuildRules{};
    rules.maxEngines = 1;
    const EditableWheel wheel{0, {0.0f, 1.0f}, WheelSize::Large};
    // Three wheels on the same spot form three pairs (1–2, 1–3, 2–3), and the message counts
    // pairs, not wheels. The second engine is 0.5 m above the beam and so detached.
    const EditableBlueprint crowded =
        Design({{-1.0f, 1.0f}, {1.0f, 1.0f}}, {{1, 2}}, {wheel, wheel, wheel}, {{0.0f, 1.0f}, {0.0f, 1.5f}});
    EXPECT_EQ(Validate(crowded, rules), (Messages{
                                            "发动机超过上限 1",
                                            "1 个发动机未连接车架",
                                            "3 处轮胎距离过近，会产生碰撞干涉",
                                        }));
}

TEST(PreflightValidatorTest, BudgetAllowsAThousandthOver) {
    S0PrototypeConfig config;
    BuildRules rules;
    rules.budget = 19.999f;
    // The design is a single engine, so its cost is exactly engineCost. Here that equals the
    // budget plus the allowance, the highest cost still accepted.
    config.engineCost = rules.budget + 0.001f;
    const EditableBlueprint design = Design({}, {}, {}, {{0.0f, 1.0f}});
    // Captures by reference, so each call sees the latest config and rules. It counts budget
    // messages only, because a lone engine also draws messages about missing beams and wheels.
    auto budgetMessages = [&] {
        int count = 0;
        for (const std::string& m : Validate(design, rules, config))
            count += m.starts_with("超出预算") ? 1 : 0;
        return count;
    };
    EXPECT_EQ(budgetMessages(), 0);
    // Moves the cost up to the very next float, the smallest step that can tip the check.
    config.engineCost = std::nextafter(config.engineCost, 100.0f);
    EXPECT_EQ(budgetMessages(), 1);

    rules.budget = 90.0f;
    // The cost is rounded to one decimal, 95.26 to 95.3, while a whole budget is shown without
    // decimals.
    config.engineCost = 95.26f;
    const Messages messages = Validate(design, rules, config);
    EXPECT_NE(std::find(messages.begin(), messages.end(), "超出预算 95.3/90"), messages.end());
}

TEST(PreflightValidatorTest, RepeatsAreaAndShortBeamFindingsPerElement) {
    // The nodes lie beyond the left, right and top edges in turn. Three messages for three nodes
    // and two beams show that the area is checked per node.
    const EditableBlueprint outside = Design({{-4.0f, 1.0f}, {5.0f, 1.0f}, {0.0f, 9.0f}}, {{1, 2}, {2, 3}});
    Messages messages = Validate(outside);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "车架超出建造区域"), 3);

    // The beams are 0.1 m and 0.19 m long, and each gets its own message.
    const EditableBlueprint stubs = Design({{0.0f, 1.0f}, {0.1f, 1.0f}, {0.1f, 1.19f}}, {{1, 2}, {2, 3}});
    messages = Validate(stubs);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "存在过短车架梁"), 2);
}

TEST(PreflightValidatorTest, SeparateFramesAreReportedOnce) {
    // Nodes 1–2 form one frame and 3–4–5 another. Two beams are cut off from the first frame, yet
    // the message appears once, unlike the area and short-beam ones.
    const EditableBlueprint design = Design(
        {{0.0f, 1.0f}, {1.0f, 1.0f}, {2.0f, 1.0f}, {3.0f, 1.0f}, {3.0f, 2.0f}}, {{1, 2}, {3, 4}, {4, 5}});
    const Messages messages = Validate(design);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "存在红色孤立车架"), 1);
}

TEST(PreflightValidatorTest, PartsLeftBehindByADeletedBeamAreDetached) {
    const std::vector<EditableWheel> wheels{{0, {-0.5f, 1.0f}, WheelSize::Small},
                                            {0, {0.5f, 1.0f}, WheelSize::Small}};
    EditableBlueprint design = Design({{-1.0f, 1.0f}, {1.0f, 1.0f}}, {{1, 2}}, wheels, {{0.0f, 1.0f}});
    ASSERT_EQ(Validate(design), Messages{});
    // The point lies on the beam but 0.1 m from the node at (1, 1), outside the 0.04 m reach, so
    // it is the beam that goes. The wheels and the engine stay in the design with nothing to hold
    // them.
    ASSERT_TRUE(BlueprintOperations::DeleteNearest(design, {0.9f, 1.0f}, 0.04f));
    EXPECT_EQ(Validate(design), (Messages{"至少画一根车架梁", "2 个轮胎未连接车架", "1 个发动机未连接车架"}));

    // Another beam within 0.06 m still holds them.
    EditableBlueprint held = Design({{-1.0f, 1.0f}, {1.0f, 1.0f}, {-1.0f, 1.05f}, {1.0f, 1.05f}},
                                    {{1, 2}, {3, 4}}, wheels, {{0.0f, 1.0f}});
    // The second beam is 0.05 m above the point, out of the deletion's reach but within 0.06 m of
    // the parts, so it survives and holds them.
    ASSERT_TRUE(BlueprintOperations::DeleteNearest(held, {0.9f, 1.0f}, 0.04f));
    EXPECT_EQ(Validate(held), Messages{});
}

TEST(PreflightValidatorTest, APartExactlyAtTheToleranceIsAttached) {
    // Beams lie on y = 0 so the distance of a part at y = d is exactly d. Placing a part needs it strictly
    // within reach of the frame; launching accepts a part at the tolerance itself.
    const float tolerance = 0.06f;
    // The next float above the tolerance, so the test fails if the limit moves by even one step.
    const float beyond = std::nextafter(tolerance, 1.0f);
    // Confirms that computing the distance adds no rounding of its own, which the cases below
    // depend on.
    ASSERT_EQ(Distance({0.0f, tolerance}, {0.0f, 0.0f}), tolerance);
    struct Case {
        const char* what;
        std::vector<Vec2> nodes;
        float partX;
    };
    const Case cases[] = {
        {"near the origin", {{-1.0f, 0.0f}, {1.0f, 0.0f}}, 0.0f},
        {"far from the origin", {{1000.0f, 0.0f}, {1002.0f, 0.0f}}, 1001.0f},
    };
    for (const Case& c : cases) {
        // Each kind of part appears twice, once at the tolerance and once a step beyond it, on
        // opposite sides of the beam. A count of 1 is therefore the only right answer: 2 would
        // mean the limit itself is refused, and no message that the part beyond it is accepted.
        const std::vector<EditableWheel> wheels{{0, {c.partX, tolerance}, WheelSize::Small},
                                                {0, {c.partX, -beyond}, WheelSize::Small}};
        const Messages messages = Validate(
            Design(c.nodes, {{1, 2}}, wheels, {{c.partX + 0.5f, -tolerance}, {c.partX - 0.5f, beyond}}));
        // Searches for the message instead of comparing the list, since these frames lie outside
        // the build area and draw other messages too.
        EXPECT_NE(std::find(messages.begin(), messages.end(), "1 个轮胎未连接车架"), messages.end())
            << c.what;
        EXPECT_NE(std::find(messages.begin(), messages.end(), "1 个发动机未连接车架"), messages.end())
            << c.what;
    }
}

TEST(PreflightValidatorTest, AFrameListedFromItsFarEndIsStillOneFrame) {
    // The first beam, then a chain that reaches it only through its last beam: every beam of the chain is
    // found, however many rounds over the list that takes.
    std::vector<Vec2> nodes;
    // Eight nodes 0.6 m apart, from x = -2.5 to 1.7.
    for (int i = 0; i < 8; ++i)
        nodes.push_back({-2.5f + 0.6f * static_cast<float>(i), 1.0f});
    std::vector<std::pair<int, int>> beams{{1, 2}};
    // Lists the chain as 8–7, 7–6, down to 3–2. Going forward through the list from beam 1–2, a
    // first round can join only 3–2, the next only 4–3, and so on, so a search that stops after
    // one round would report a split frame.
    for (int n = 8; n > 2; --n)
        beams.emplace_back(n, n - 1);
    const EditableBlueprint chain = Design(nodes, beams);
    Messages messages = Validate(chain);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "存在红色孤立车架"), 0);

    // Index 3 holds beam 6–5, after 1–2, 8–7 and 7–6. Without it nodes 6, 7 and 8 form a frame of
    // their own.
    beams.erase(beams.begin() + 3); // cuts the chain between nodes 6 and 5
    messages = Validate(Design(nodes, beams));
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "存在红色孤立车架"), 1);
}

TEST(PreflightValidatorTest, AttachmentNearTheToleranceFollowsTheRuleOnSlantedBeams) {
    // The rule, as the player's parts are judged: the closest point of some beam within 0.06 m.
    auto held = [](Vec2 p, Vec2 a, Vec2 b) {
        const Vec2 ab = b - a;
        const float lengthSquared = ab.LengthSquared();
        Vec2 closest = a;
        // A beam shorter than 1 mm is treated as the point a, which avoids dividing by a length
        // near zero. For the others the clamp keeps the closest point between the two ends.
        if (lengthSquared >= 1e-6f)
            closest = a + ab * std::clamp((p - a).Dot(ab) / lengthSquared, 0.0f, 1.0f);
        return Distance(p, closest) <= 0.06f;
    };
    // Parts in a thin band around the tolerance, beside slanted beams near and far from the origin and
    // beyond their ends, where a shortcut that rules parts out early would first go wrong.
    int heldCount = 0;
    int freeCount = 0;
    // Floats grow coarser away from the origin: at a scale of 20000 the beam starts at (6000,
    // 4000), where neighbouring values are about 0.0005 apart.
    for (const float scale : {1.0f, 250.0f, 20000.0f}) {
        const Vec2 a{0.3f * scale, 0.2f * scale};
        const Vec2 b = a + Vec2{3.0f, 4.0f};
        // A unit vector at right angles to the beam's direction (3, 4), since -0.8 × 3 + 0.6 × 4 =
        // 0. An offset along it is therefore the distance in metres.
        const Vec2 normal{-0.8f, 0.6f};
        // The beam is 5 m long, so -0.01 and 1.01 put the part 0.05 m past an end. Measured to
        // that end, an offset of 0.06 gives about 0.078 m, which is too far.
        for (const float along : {-0.01f, 0.0f, 0.37f, 0.5f, 1.0f, 1.01f}) {
            for (int step = -4; step <= 4; ++step) {
                // The band widens with the scale, from 8e-8 m either side of 0.06 at scale 1 to
                // 1.6 mm at 20000. A fixed width would vanish in the rounding of large
                // coordinates.
                const float offset = 0.06f + static_cast<float>(step) * 2e-8f * scale;
                for (const float side : {1.0f, -1.0f}) {
                    const Vec2 p = a + (b - a) * along + normal * (side * offset);
                    const EditableBlueprint design = Design({a, b}, {{1, 2}}, {}, {p});
                    const Messages messages = Validate(design);
                    const bool reported =
                        std::find(messages.begin(), messages.end(), "1 个发动机未连接车架") != messages.end();
                    // The expected answer is worked out from the rounded p and not from the
                    // intended offset, because rounding can carry a part across the limit.
                    EXPECT_EQ(!reported, held(p, a, b))
                        << "scale " << scale << " along " << along << " step " << step << " side " << side;
                    (held(p, a, b) ? heldCount : freeCount) += 1;
                }
            }
        }
    }
    // Guards the test itself: of the 324 parts, more than 20 must fall on each side of the limit,
    // or the comparison above would prove little.
    EXPECT_GT(heldCount, 20);
    EXPECT_GT(freeCount, 20);
}

} // namespace
} // namespace game
