// The levels' own tips against the game's physics: a car built as each tip says, run in the game's own
// test run. Levels 1 and 2 are won that way. Level 3's two-wheel cars with a wheelbase covering the pit
// all drop the front wheel in, whatever the wheelbase, and the diagnosis and the advice lead to what does
// win (a wheel between the two). On level 4 a second engine adds no drive while two wheels grip.
#include "fixtures/reference_designs.hpp"
#include "game/build/advice/advice_search.hpp"
#include "game/flow/level_build_rules.hpp"
#include "game/vehicle/drive_controller.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

using game::WheelSize;
using V = game::Vec2;

game::BuildRules RulesOf(std::int32_t level) {
    return game::LevelBuildRules(game::BuildRules{}, game::S2LevelCatalog::Get(level));
}

/// Two wheels `wheelbase` apart under a flat frame with a roof, the engine low in the middle.
fixtures::ReferenceDesign TipCar(std::int32_t level, float wheelbase, WheelSize rear, WheelSize front) {
    const float h = wheelbase * 0.5f;
    return fixtures::DrawReference(
        "tip-car", level, false, "",
        {{{V{-h, 1.35f}, V{h, 1.35f}}, {V{-h + 0.3f, 1.35f}, V{0.0f, 2.0f}, V{h - 0.3f, 1.35f}}},
         {{V{-h, 1.35f}, rear}, {V{h, 1.35f}, front}},
         {V{0.0f, 1.35f}}});
}

game::TrialResult TrialOf(const fixtures::ReferenceDesign& car) {
    game::TrialHost host;
    game::TrialRun run(host, game::S2LevelCatalog::Get(car.level), RulesOf(car.level), car.design);
    run.RunToEnd();
    return run.Result();
}

TEST(LevelTips, LevelsOneAndTwoAreWonAsTheirTipsSay) {
    // Level 2's tip: a wheelbase of 2.0–2.6 m, the engine low between the wheels.
    for (const float wheelbase : {2.0f, 2.3f, 2.6f})
        for (const WheelSize size : {WheelSize::Small, WheelSize::Large}) {
            SCOPED_TRACE(wheelbase);
            const fixtures::ReferenceDesign car = TipCar(2, wheelbase, size, size);
            ASSERT_TRUE(car.drawn);
            EXPECT_TRUE(TrialOf(car).success);
        }
    // Level 1's tip: a simple, low car.
    EXPECT_TRUE(TrialOf(TipCar(1, 2.2f, WheelSize::Small, WheelSize::Small)).success);
}

TEST(LevelTips, LevelThreesTwoWheelCarsCoveringThePitDropTheFrontWheelInAndTheAdviceAddsAWheel) {
    for (const float wheelbase : {2.0f, 2.2f, 2.4f, 2.6f})
        for (const WheelSize size : {WheelSize::Small, WheelSize::Large}) {
            SCOPED_TRACE(wheelbase);
            const fixtures::ReferenceDesign car = TipCar(3, wheelbase, size, size);
            ASSERT_TRUE(car.drawn);
            const game::TrialResult result = TrialOf(car);
            EXPECT_FALSE(result.success);
            EXPECT_EQ(result.result, game::TestRunJudge::PitWheelText);
            EXPECT_EQ(result.finding.kind, game::RunFindingKind::WheelInPit);
            EXPECT_NE(game::RunDiagnosis::Text(result.finding).find("在两轮之间再加一个车轮"),
                      std::string::npos);
        }
    // What wins instead: a third wheel between the two, which the advice finds in one change.
    const fixtures::ReferenceDesign car = TipCar(3, 2.4f, WheelSize::Small, WheelSize::Small);
    game::AdviceSearch search(game::S2LevelCatalog::Get(3), RulesOf(3), car.design, {}, {1, 6, 4.0f});
    search.RunToEnd();
    const std::optional<game::AdviceTrial> best = search.Best();
    ASSERT_TRUE(best);
    EXPECT_EQ(best->edits, std::vector<std::string>{"在车架中部加一个小轮"});
    EXPECT_EQ(best->result.stars, 3);
    // And the only two-wheel cars that win on the example car's frame have a short wheelbase shifted
    // forward, the frame's tail trailing behind the rear wheel as a skid that bridges the pit.
    const fixtures::ReferenceDesign skid = fixtures::DrawReference(
        "tail-skid-car", 3, true, "",
        {{{V{-1.45f, 1.35f}, V{1.45f, 1.35f}}, {V{-1.1f, 1.35f}, V{0.0f, 2.0f}, V{1.1f, 1.35f}}},
         {{V{0.25f, 1.35f}, WheelSize::Small}, {V{1.25f, 1.35f}, WheelSize::Small}},
         {V{0.0f, 1.35f}}});
    ASSERT_TRUE(skid.drawn);
    EXPECT_TRUE(TrialOf(skid).success);
}

TEST(LevelTips, OnLevelFourASecondEngineAddsNoDriveWhileTwoWheelsGrip) {
    const game::S0PrototypeConfig config;
    // Two gripping wheels pass at most 48 of torque, which one engine gives at full power.
    EXPECT_EQ(game::DriveController::Torque(1.0f, 2, 2, config),
              game::DriveController::Torque(1.0f, 1, 2, config));
    // The example car with a second engine on top of the first still does not get up the last step.
    fixtures::ReferenceDrawing example{
        {{V{-1.45f, 1.35f}, V{1.45f, 1.35f}}, {V{-1.1f, 1.35f}, V{0.0f, 2.0f}, V{1.1f, 1.35f}}},
        {{V{-1.05f, 1.35f}, WheelSize::Small}, {V{1.05f, 1.35f}, WheelSize::Small}},
        {V{0.0f, 1.35f}, V{0.0f, 1.35f}}};
    const fixtures::ReferenceDesign twoEngines =
        fixtures::DrawReference("two-engines", 4, false, "", example);
    ASSERT_TRUE(twoEngines.drawn);
    EXPECT_FALSE(TrialOf(twoEngines).success);
    // One engine and large wheels, or a frame raised on struts over small wheels, win with three stars.
    example.engines.pop_back();
    for (auto& wheel : example.wheels)
        wheel.second = WheelSize::Large;
    const game::TrialResult large = TrialOf(fixtures::DrawReference("large", 4, true, "", example));
    EXPECT_TRUE(large.success);
    EXPECT_EQ(large.stars, 3);
    const fixtures::ReferenceDesign raised =
        fixtures::DrawReference("raised", 4, true, "",
                                {{{V{-1.45f, 1.35f}, V{1.45f, 1.35f}},
                                  {V{-1.05f, 1.35f}, V{-1.05f, 0.85f}},
                                  {V{1.05f, 1.35f}, V{1.05f, 0.85f}}},
                                 {{V{-1.05f, 0.85f}, WheelSize::Small}, {V{1.05f, 0.85f}, WheelSize::Small}},
                                 {V{0.0f, 1.35f}}});
    ASSERT_TRUE(raised.drawn);
    const game::TrialResult struts = TrialOf(raised);
    EXPECT_TRUE(struts.success);
    EXPECT_EQ(struts.stars, 3);
}

} // namespace
} // namespace app
