// Each playable level's finish pylon stands on the road surface at its finish line, raised roads included.
#include "game/domain/s0_prototype_config.hpp"
#include "game/flow/s2_level_catalog.hpp"
#include "game/level/s0_scenario_factory.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace game {
namespace {

/// The top of the highest level piece under x (pieces that are not tilted), if any.
std::optional<float> SurfaceAt(const LevelCourse& course, float x) {
    std::optional<float> top;
    for (const CoursePiece& piece : course.pieces)
        if (piece.angle == 0.0f && std::abs(x - piece.centre.x) <= piece.size.x * 0.5f)
            top = std::max(top.value_or(-1e9f), piece.centre.y + piece.size.y * 0.5f);
    return top;
}

TEST(FinishBadge, StandsOnTheRoadAtTheFinishLineOfEveryPlayableLevel) {
    const S0PrototypeConfig config;
    for (std::int32_t id = 1; id <= 4; ++id) {
        const S2LevelDefinition& level = S2LevelCatalog::Get(id);
        const float goal = S0ScenarioFactory::SuccessX(level.scenario, config, level.goalX);
        const std::optional<float> surface = SurfaceAt(level.course, goal);
        ASSERT_TRUE(surface.has_value()) << "level " << id << ": road under the finish at x = " << goal;
        EXPECT_NEAR(level.course.goalBadgeY, *surface, 0.05f) << "level " << id;
    }
}

} // namespace
} // namespace game
