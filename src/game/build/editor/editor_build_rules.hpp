// The build rules the editor builds a level under, shared by the editor and the command-line tools.
#pragma once

#include "game/domain/build_rules.hpp"
#include "game/domain/s0_prototype_config.hpp"
#include "game/flow/s2_level_definition.hpp"

namespace game {

/// The level's rules (its budget and part caps) with the build area widened to everything the editor's
/// camera can show on that level, so a design is judged alike in the editor, by `check --level` and by the
/// sim, whatever screen it was drawn on.
BuildRules EditorBuildRules(const BuildRules& rules, const S2LevelDefinition& level,
                            const S0PrototypeConfig& config);

} // namespace game
