// The three course families a run can be built on.
#pragma once

#include <string>

namespace game {

enum class S0Scenario : int { Flat = 0, Slope = 1, Pit = 2 };

/// "Flat", "Slope" or "Pit"; a value outside the three reads as its number.
inline std::string ScenarioName(S0Scenario scenario) {
    switch (scenario) {
    case S0Scenario::Flat:
        return "Flat";
    case S0Scenario::Slope:
        return "Slope";
    case S0Scenario::Pit:
        return "Pit";
    }
    return std::to_string(static_cast<int>(scenario));
}

} // namespace game
