// What a test run shows at a moment: its mode, its clock, its result and its pay. The HUD's result card
// and the simulation tool read it; it is a copy, so holding it changes nothing.
#pragma once

#include <cstdint>
#include <string>

namespace game {

struct TestRunStatus {
    bool simulating = false;
    bool paused = false;
    bool finished = false;
    bool success = false;
    float elapsed = 0.0f;       ///< seconds of run time
    std::string result;         ///< the result, or the last checkpoint's line while running
    std::int32_t runPoints = 0; ///< checkpoints and finish of this run, banked at its end
    std::int32_t checkpoints = 0;
    std::int32_t stars = 0; ///< of the last successful run
};

} // namespace game
