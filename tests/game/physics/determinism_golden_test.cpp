// Golden signatures of the standard car on each course, and run-to-run repeatability of the hash.
//
// The goldens pin the game's arithmetic, which the browser build shares bit for bit (its own
// trigonometry, no fused multiply-adds; tests/golden_signatures.txt holds the same values for both). A
// different Box2D release may legitimately move them: then check that the repeatability test still passes
// and record the new value in both places; when one moves after a game change, the change altered the
// simulation.
#include "game/level/s0_scene_loop.hpp"
#include "game/physics/determinism_signature.hpp"
#include "game/vehicle/vehicle_runtime.hpp"

#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace game {
namespace {

constexpr int GoldenSteps = 250; // five seconds

/// Runs frames until the signature has sampled exactly `steps` fixed steps.
std::uint32_t SignatureAfter(test::S0SceneLoop& loop, S0SceneController& controller, int steps) {
    while (controller.Signature() == nullptr || controller.Signature()->FixedFrames() < steps)
        loop.RunFrame();
    EXPECT_EQ(controller.Signature()->FixedFrames(), steps);
    return controller.Signature()->Hash();
}

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
    return text;
}

TEST(DeterminismGolden, StandardCarOnEachCourse) {
    struct Case {
        S0Scenario scenario;
        std::uint32_t golden;
    };
    const Case cases[] = {
        {S0Scenario::Flat, 0xF49002F7u},
        {S0Scenario::Slope, 0x77CABEECu},
        {S0Scenario::Pit, 0x41E28D62u},
    };
    for (const Case& c : cases) {
        test::S0SceneLoop loop;
        S0SceneController& controller = loop.AddController(c.scenario);
        const std::uint32_t hash = SignatureAfter(loop, controller, GoldenSteps);
        EXPECT_EQ(Hex(hash), Hex(c.golden))
            << ScenarioName(c.scenario) << " after " << GoldenSteps << " steps";
    }
}

TEST(DeterminismGolden, TwoRunsInOneProcessHashAlikeStepByStep) {
    test::S0SceneLoop first;
    test::S0SceneLoop second;
    S0SceneController& a = first.AddController(S0Scenario::Slope);
    S0SceneController& b = second.AddController(S0Scenario::Slope);
    first.RunFrame();
    second.RunFrame();
    int compared = 0;
    while (compared < 200) {
        first.RunFrame();
        second.RunFrame();
        ASSERT_EQ(a.Signature()->FixedFrames(), b.Signature()->FixedFrames());
        ASSERT_EQ(a.Signature()->Hash(), b.Signature()->Hash()) << "step " << a.Signature()->FixedFrames();
        ++compared;
    }
    // A different start pose changes the hash.
    test::S0SceneLoop third;
    S0SceneController& c = third.AddController(S0Scenario::Slope);
    third.RunFrame();
    c.Vehicle()->MainBody()->Object().SetLocalPosition({0.001f, 0.0f, 0.0f});
    while (c.Signature()->FixedFrames() < a.Signature()->FixedFrames())
        third.RunFrame();
    EXPECT_NE(c.Signature()->Hash(), a.Signature()->Hash());
}

} // namespace
} // namespace game
