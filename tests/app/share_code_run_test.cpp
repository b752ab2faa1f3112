// A car read from its share code runs exactly as the car it was made from: the same run signature on
// every playable level, for the reference cars, the example car and random editor-made cars.
#include "app/level_sim.hpp"
#include "fixtures/reference_designs.hpp"
#include "fixtures/share_code_fixtures.hpp"
#include "game/domain/share_code.hpp"
#include "game/flow/level_build_rules.hpp"
#include "game/flow/s2_level_catalog.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

void ExpectSameRun(const game::EditableBlueprint& design, std::int32_t level, const std::string& what) {
    const game::ShareCodeWriteResult code = game::ShareCode::Write({level, design, {}});
    ASSERT_TRUE(code) << what << ": " << code.error;
    const game::ShareCodeReadResult read = game::ShareCode::Read(*code.code, game::S2LevelCatalog::Count());
    ASSERT_TRUE(read) << what << ": " << read.error;
    ASSERT_FALSE(read.car->rounded) << what;
    LevelSimError error;
    const std::optional<LevelSimResult> original = RunLevelSim(design, level, nullptr, error);
    ASSERT_TRUE(original) << what << ": " << error.message;
    const std::optional<LevelSimResult> shared = RunLevelSim(read.car->design, level, nullptr, error);
    ASSERT_TRUE(shared) << what << ": " << error.message;
    EXPECT_EQ(shared->launched, original->launched) << what;
    EXPECT_EQ(shared->signature, original->signature) << what;
    EXPECT_EQ(shared->result, original->result) << what;
    EXPECT_EQ(shared->elapsed, original->elapsed) << what;
}

TEST(ShareCodeRun, CarsReadFromTheirCodesRunAsTheOriginalsOnEveryLevel) {
    for (const fixtures::ReferenceDesign& reference : fixtures::ReferenceDesigns())
        ExpectSameRun(reference.design, reference.level, reference.name);
    for (std::int32_t level = 1; level <= 4; ++level) {
        ExpectSameRun(fixtures::ExampleCarDesign(level), level,
                      "example car on level " + std::to_string(level));
        // Off-grid strokes, parts dropped on slanted beams, moves and deletes: the first such car whose
        // code carries it exactly (cars near the limits with every point off the grid travel rounded).
        const game::BuildRules rules =
            game::LevelBuildRules(game::BuildRules{}, game::S2LevelCatalog::Get(level));
        for (std::uint32_t seed = 900;; ++seed) {
            const game::EditableBlueprint random = fixtures::RandomEditorDesign(seed, 12, rules);
            const game::ShareCodeReadResult read =
                game::ShareCode::Read(*game::ShareCode::Write({level, random, {}}).code, 10);
            if (random.wheels.empty() || read.car->rounded)
                continue;
            ExpectSameRun(random, level,
                          "random car " + std::to_string(seed) + " on level " + std::to_string(level));
            break;
        }
    }
}

} // namespace
} // namespace app
