// Narrowing the game's build rules to one level.
#include "game/flow/level_build_rules.hpp"

#include <algorithm>

namespace game {

BuildRules LevelBuildRules(const BuildRules& rules, const S2LevelDefinition& level) {
    BuildRules copy = rules;
    copy.budget = level.budget;
    // A level can only tighten the part caps; a generous level never lifts the game's own limits.
    copy.maxWheels = std::min(copy.maxWheels, level.maxWheels);
    copy.maxEngines = std::min(copy.maxEngines, level.maxEngines);
    return copy;
}

} // namespace game
