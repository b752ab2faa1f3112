// The shared runs: the prototype after five seconds of fixed steps, the example car to the end of its run.
#include "app/golden_runs.hpp"

#include "app/level_sim.hpp"
#include "app/sim_command.hpp"
#include "game/build/editor/editor_build_rules.hpp"
#include "game/build/editor/example_car.hpp"
#include "game/flow/s2_level_catalog.hpp"

#include <cstdio>

namespace app {

namespace {

constexpr int PrototypeSteps = 250;
// Each level from 1 up to this is looked up in S2LevelCatalog, so it must not exceed the catalog's
// Count().
constexpr std::int32_t Levels = 4;

} // namespace

// The list has seven entries in fixed order, three scenarios and then four levels. A run that
// fails keeps its place with signature 0 and ran false, so a failure can be told from a signature
// that happens to be 0.
std::vector<GoldenRun> RunGoldenRuns() {
    std::vector<GoldenRun> runs;
    const std::pair<game::S0Scenario, const char*> scenarios[] = {
        {game::S0Scenario::Flat, "Flat"}, {game::S0Scenario::Slope, "Slope"}, {game::S0Scenario::Pit, "Pit"}};
    for (const auto& [scenario, name] : scenarios) {
        SimOptions options;
        options.scenario = scenario;
        options.steps = PrototypeSteps;
        std::string error;
        const auto readout = RunPrototypeSim(options, error);
        runs.push_back(
            {std::string("prototype ") + name, readout ? readout->signature : 0u, readout.has_value()});
    }
    for (std::int32_t level = 1; level <= Levels; ++level) {
        // Built afresh for each level, because the car is built under that level's own rules.
        game::EditableBlueprint design;
        design.id = "example-car";
        game::ExampleCar::Build(design,
                                game::EditorBuildRules(game::BuildRules{}, game::S2LevelCatalog::Get(level),
                                                       game::S0PrototypeConfig{}),
                                game::S0PrototypeConfig{});
        LevelSimError error;
        const auto run = RunLevelSim(design, level, nullptr, error);
        runs.push_back({"level " + std::to_string(level), run ? run->signature : 0u, run.has_value()});
    }
    return runs;
}

std::string FormatGoldenRuns(const std::vector<GoldenRun>& runs) {
    std::string out;
    for (const GoldenRun& run : runs) {
        char hex[16];
        // Padded to eight digits: 0x1A2B becomes 00001A2B. For a failed run this text is ignored
        // and "failed" is printed in its place.
        std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(run.signature));
        out += run.name + " " + (run.ran ? hex : "failed") + "\n";
    }
    return out;
}

} // namespace app
