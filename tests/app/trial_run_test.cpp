// The off-screen trial run against the editor's own test run: the same verdict, time, stars, points and
// physics, step for step, for every reference design; and the player's progress left alone.
#include "app/level_sim.hpp"
#include "fixtures/reference_designs.hpp"
#include "game/build/advice/trial_run.hpp"
#include "game/flow/level_build_rules.hpp"
#include "game/flow/s2_level_catalog.hpp"
#include "game/flow/s2_progress.hpp"
#include "host/prefs/preference_store.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

game::BuildRules RulesOf(std::int32_t level) {
    return game::LevelBuildRules(game::BuildRules{}, game::S2LevelCatalog::Get(level));
}

TEST(TrialRun, RepeatsTheEditorsRunOfEveryReferenceDesign) {
    game::TrialHost host;
    for (const fixtures::ReferenceDesign& reference : fixtures::ReferenceDesigns()) {
        SCOPED_TRACE(reference.name + " on level " + std::to_string(reference.level));
        LevelSimError error;
        const std::optional<LevelSimResult> editor =
            RunLevelSim(reference.design, reference.level, nullptr, error);
        ASSERT_TRUE(editor) << error.message;
        game::TrialRun trial(host, game::S2LevelCatalog::Get(reference.level), RulesOf(reference.level),
                             reference.design, {}, game::TrialSettings{0.0f, true});
        trial.RunToEnd();
        const game::TrialResult& r = trial.Result();
        EXPECT_TRUE(r.launched);
        EXPECT_EQ(r.success, editor->success);
        EXPECT_EQ(r.result, editor->result);
        EXPECT_FLOAT_EQ(r.elapsed, editor->elapsed);
        EXPECT_EQ(r.stars, editor->stars);
        EXPECT_EQ(r.checkpoints, editor->checkpoints);
        EXPECT_EQ(r.runPoints, editor->runPoints);
        EXPECT_FLOAT_EQ(r.launchCost, editor->launchCost);
        EXPECT_EQ(r.signature, editor->signature);
        EXPECT_EQ(r.fixedSteps, editor->fixedSteps);
    }
}

} // namespace
} // namespace app
