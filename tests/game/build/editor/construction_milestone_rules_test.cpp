// The milestones' conditions on designs, and the set that remembers which are met.
#include "game/build/editor/construction_milestone_rules.hpp"
#include "game/build/editor/example_car.hpp"
#include "game/domain/blueprint_metrics_calculator.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

using Rules = ConstructionMilestoneRules;
using Conditions = std::array<bool, Rules::Count>;

// Designs are judged by taking the example car, spoiling one thing about it, and comparing all six
// milestone conditions with a row of expected flags. This helper builds a new car on every call,
// so a change made for one case cannot reach another. The set of reached milestones is tested
// apart from the designs, with plain true and false results fed to it, and the texts are tested on
// fixed sets and points.
EditableBlueprint Example(const BuildRules& rules = {}) {
    EditableBlueprint design;
    EXPECT_TRUE(ExampleCar::Build(design, rules, S0PrototypeConfig{}));
    return design;
}

TEST(ConstructionMilestoneRules, TableKeepsTheStoredKeysAndPoints) {
    // The order counts as much as the names: position i here is position i in the condition arrays
    // below, so expected[3] is "preflight". The points add up to 65.
    const char* keys[] = {"frame", "wheels", "engine", "preflight", "balance", "budget"};
    const int points[] = {10, 10, 10, 15, 10, 10};
    for (std::size_t i = 0; i < Rules::Count; ++i) {
        EXPECT_EQ(Rules::Milestones[i].key, keys[i]);
        EXPECT_EQ(Rules::Milestones[i].points, points[i]);
    }
}

TEST(ConstructionMilestoneRules, ConditionsOnDesigns) {
    const BuildRules rules;
    const S0PrototypeConfig config;
    // The car's own cost serves as the threshold in the boundary cases, so they stay on the
    // boundary if part prices change.
    const float cost = BlueprintMetricsCalculator::Calculate(Example().ToRuntime(), config).Cost();

    struct Case {
        const char* what;
        EditableBlueprint design;
        float threeStarCost;
        Conditions expected;
    };
    EditableBlueprint noEngine = Example();
    noEngine.engines.clear();
    EditableBlueprint looseWheel = Example();
    // This offset and the 0.059 one below close in on the limit from both sides: 0.061 must fail
    // and 0.059 must pass.
    looseWheel.wheels[1].position.y -= 0.061f; // just beyond the mounting tolerance
    EditableBlueprint nearWheel = Example();
    nearWheel.wheels[1].position.y -= 0.059f;
    EditableBlueprint overlapping = Example();
    overlapping.wheels[1].position.x = overlapping.wheels[0].position.x + 0.5f; // two 0.45 m tyres overlap
    EditableBlueprint tailWheels = Example();
    tailWheels.wheels[0].position.x = -1.45f; // both wheels behind the engine
    tailWheels.wheels[1].position.x = -0.5f;
    EditableBlueprint split = Example();
    // The nodes go in first because the beam names them by id, read from the last two entries. At
    // height 4 the new beam shares no node with the car, which leaves the frame in two pieces
    // while wheels and engine stay as they were.
    split.nodes.push_back({split.AllocateId(), {3.0f, 4.0f}});
    split.nodes.push_back({split.AllocateId(), {3.5f, 4.0f}});
    split.beams.push_back(
        {split.AllocateId(), split.nodes[split.nodes.size() - 2].id, split.nodes.back().id});

    // The flags are not independent. Budget needs ready wheels and an engine besides a low cost,
    // so it is false without the engine at the same 70 the whole car meets; yet it stays true for
    // the split frame, where preflight fails. Balance is false whenever the wheels are not ready.
    // On cost, 0.0009 over still passes and 0.002 over does not.
    const Case cases[] = {
        {"empty", EditableBlueprint{}, 70.0f, {false, false, false, false, false, false}},
        {"the example car", Example(), 70.0f, {true, true, true, true, true, true}},
        {"cost exactly at the three-star cost", Example(), cost, {true, true, true, true, true, true}},
        {"cost within the tolerance", Example(), cost - 0.0009f, {true, true, true, true, true, true}},
        {"cost over the three-star cost", Example(), cost - 0.002f, {true, true, true, true, true, false}},
        {"no engine", noEngine, 70.0f, {true, true, false, false, true, false}},
        {"a wheel 0.061 m off the frame", looseWheel, 70.0f, {true, false, true, false, false, false}},
        {"a wheel 0.059 m off the frame", nearWheel, 70.0f, {true, true, true, true, true, true}},
        {"two wheels overlapping", overlapping, 70.0f, {true, false, true, false, false, false}},
        {"centre of mass ahead of both wheels", tailWheels, 70.0f, {true, true, true, true, false, true}},
        {"a beam apart from the frame", split, 70.0f, {false, true, true, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Rules::Conditions(c.design, rules, config, c.threeStarCost), c.expected);
        // The single conditions the editor offers judge alike.
        EXPECT_EQ(Rules::FrameConnected(c.design), c.expected[0]);
        EXPECT_EQ(Rules::PreflightClean(c.design, rules, config), c.expected[3]);
        EXPECT_EQ(Rules::WheelsReady(c.design, rules, config), c.expected[1]);
        EXPECT_EQ(Rules::EnginesReady(c.design), c.expected[2]);
        EXPECT_EQ(Rules::CenterBetweenWheels(c.design, rules, config), c.expected[4]);
        EXPECT_EQ(Rules::BudgetEfficient(c.design, rules, config, c.threeStarCost), c.expected[5]);
    }
}

TEST(ConstructionMilestoneRules, TrackEntersOnceAndForgetsWhatStopsBeingMet) {
    std::set<std::string> reached;
    // The result says whether the key was newly entered, not whether the condition is met, so a
    // caller can pay on true without checking the set first.
    EXPECT_TRUE(Rules::Track(reached, "wheels", true));
    EXPECT_FALSE(Rules::Track(reached, "wheels", true)) << "still met: no second entry";
    EXPECT_FALSE(Rules::Track(reached, "wheels", false));
    EXPECT_FALSE(reached.contains("wheels"));
    EXPECT_FALSE(Rules::Track(reached, "frame", false)) << "forgetting what was never met";
    EXPECT_TRUE(Rules::Track(reached, "wheels", true)) << "met again: entered again";
}

TEST(ConstructionMilestoneRules, TextsOfToastAndProgressLine) {
    EXPECT_EQ(Rules::ToastText("发车检查通过", 15), "发车检查通过  +15 工程分");
    // "budget" is reached here but has no mark in the line, which shows five of the six
    // milestones.
    const std::set<std::string> reached{"frame", "engine", "budget"};
    EXPECT_EQ(Rules::Summary(reached, 1234), "工程进度  结构✓ 轮组○ 动力✓ 检查○ 平衡○  ·  总工程分 1234");
}

} // namespace
} // namespace game
