// `vantorel sim`: runs the prototype scene headless for a number of fixed steps and prints its readout.
#pragma once

#include "game/level/s0_scenario.hpp"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace app {

struct SimOptions {
    game::S0Scenario scenario = game::S0Scenario::Flat;
    int steps = 0;
    bool json = false;
    /// Positive: after this many frames, restart as the player's R does; the readout is then of the
    /// restarted run (its own step count and signature), which repeats a fresh run exactly.
    int restartAfter = 0;
};

struct SimOptionsResult {
    std::optional<SimOptions> options;
    std::string error;
};

/// Parses the words after "sim": --prototype SCENARIO --steps N [--json] [--restart-after K].
SimOptionsResult ParseSimOptions(const std::vector<std::string>& args);

/// What the run ends with: the readout's values after exactly `steps` fixed steps.
struct SimReadout {
    game::S0Scenario scenario = game::S0Scenario::Flat;
    float positionX = 0.0f;
    float positionY = 0.0f;
    float speed = 0.0f; // length of the frame body's velocity
    float power = 0.0f; // 0..1
    float torque = 0.0f;
    int groundedWheels = 0;
    int wheels = 0;
    float totalMass = 0.0f;
    int fixedFrames = 0;
    std::uint32_t signature = 0;
};

/// Runs the scene "S0_Prototype" through the host loop on the headless platform (1/60 s frames)
/// until its signature has sampled `options.steps` fixed steps (of the restarted run, with a restart).
/// Null with a reason on failure.
std::optional<SimReadout> RunPrototypeSim(const SimOptions& options, std::string& error);

/// Prints the readout as "name value" lines, or as one JSON object.
void PrintSimReadout(const SimReadout& readout, bool json, std::ostream& out);

/// The command: 0 on success, 2 for bad arguments (with a message on `err`), 1 when the run fails.
int RunSimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace app
