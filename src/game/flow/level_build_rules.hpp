// The build rules a level is played under: the game's rules with the level's budget and part caps.
#pragma once

#include "game/domain/build_rules.hpp"
#include "game/flow/s2_level_definition.hpp"

namespace game {

/// A copy of `rules` whose budget is the level's and whose wheel and engine caps are lowered to the
/// level's where those are smaller. Everything else stays as in `rules`, which is not changed.
BuildRules LevelBuildRules(const BuildRules& rules, const S2LevelDefinition& level);

} // namespace game
