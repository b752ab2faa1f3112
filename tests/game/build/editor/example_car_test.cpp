// The example car: what it is made of, that it replaces any design, and that a refused step refuses all.
#include "fixtures/blueprint_fixtures.hpp"
#include "game/build/editor/example_car.hpp"
#include "game/domain/blueprint_metrics_calculator.hpp"
#include "game/domain/preflight_validator.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(ExampleCar, IsTwoBeamsTwoSmallWheelsAndOneEngineReadyToLaunch) {
    const BuildRules rules;
    const S0PrototypeConfig config;
    EditableBlueprint design;
    ASSERT_TRUE(ExampleCar::Build(design, rules, config));
    EXPECT_EQ(design.wheels.size(), 2u);
    EXPECT_EQ(design.engines.size(), 1u);
    for (const EditableWheel& wheel : design.wheels)
        EXPECT_EQ(wheel.size, WheelSize::Small);
    // The roof's ends land on the lower beam and split it.
    EXPECT_EQ(design.beams.size(), 5u);
    EXPECT_TRUE(PreflightValidator::Validate(design, config, rules).empty());
    EXPECT_NEAR(BlueprintMetricsCalculator::Calculate(design.ToRuntime(), config).Cost(), 41.45f, 0.01f);
}

TEST(ExampleCar, ReplacesAnExistingDesignAndCanBeLoadedOverItself) {
    const BuildRules rules;
    const S0PrototypeConfig config;
    EditableBlueprint fresh;
    ASSERT_TRUE(ExampleCar::Build(fresh, rules, config));

    EditableBlueprint design = fixtures::StandardDesign();
    ASSERT_TRUE(ExampleCar::Build(design, rules, config));
    EXPECT_EQ(design.ToRuntime().beams, fresh.ToRuntime().beams);
    EXPECT_EQ(design.ToRuntime().wheels, fresh.ToRuntime().wheels);
    EXPECT_EQ(design.ToRuntime().engines, fresh.ToRuntime().engines);
    EXPECT_EQ(design.id, "standard") << "the design keeps its name";

    EditableBlueprint again = fresh;
    ASSERT_TRUE(ExampleCar::Build(again, rules, config));
    EXPECT_EQ(again.ToRuntime(), fresh.ToRuntime());
    EXPECT_GT(again.nextId, fresh.nextId) << "ids are never reused";
}

TEST(ExampleCar, OneRefusedStepRefusesTheWhole) {
    const S0PrototypeConfig config;
    BuildRules noEngines;
    noEngines.maxEngines = 0;
    BuildRules oneWheel;
    oneWheel.maxWheels = 1;
    BuildRules fewBeams;
    fewBeams.maxBeams = 2;
    for (const BuildRules& rules : {noEngines, oneWheel, fewBeams}) {
        EditableBlueprint design;
        EXPECT_FALSE(ExampleCar::Build(design, rules, config));
    }
    // Every step is still tried: the wheels go on even though the engine is refused.
    EditableBlueprint design;
    ExampleCar::Build(design, noEngines, config);
    EXPECT_EQ(design.wheels.size(), 2u);
}

} // namespace
} // namespace game
