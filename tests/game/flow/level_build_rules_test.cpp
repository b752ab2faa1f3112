// A level's budget replaces the rules' budget; its part caps only ever lower the rules' caps.
#include "game/flow/level_build_rules.hpp"
#include "game/flow/s2_level_catalog.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(LevelBuildRules, TakesTheBudgetAndTheSmallerCaps) {
    BuildRules rules;
    rules.budget = 500.0f;
    rules.maxWheels = 4;
    rules.maxEngines = 3;
    rules.maxNodes = 17;

    const BuildRules level4 = LevelBuildRules(rules, S2LevelCatalog::Get(4)); // 88, 6 wheels, 2 engines
    EXPECT_EQ(level4.budget, 88.0f);
    EXPECT_EQ(level4.maxWheels, 4); // the rules' 4 is below the level's 6
    EXPECT_EQ(level4.maxEngines, 2);
    EXPECT_EQ(level4.maxNodes, 17);
    EXPECT_EQ(rules.budget, 500.0f); // the source is left alone

    const BuildRules level1 = LevelBuildRules(BuildRules{}, S2LevelCatalog::Get(1));
    EXPECT_EQ(level1.budget, 90.0f);
    EXPECT_EQ(level1.maxWheels, 6);
    EXPECT_EQ(level1.maxEngines, 1);
}

} // namespace
} // namespace game
