// The editor's build rules for a level: the level's caps and the camera's whole reach.
#include "game/build/editor/editor_build_rules.hpp"

#include "game/build/editor/editor_camera.hpp"
#include "game/flow/level_build_rules.hpp"

namespace game {

BuildRules EditorBuildRules(const BuildRules& rules, const S2LevelDefinition& level,
                            const S0PrototypeConfig& config) {
    BuildRules copy = LevelBuildRules(rules, level);
    copy.buildBounds = EditorCamera::Reach(level, config, copy.buildBounds);
    return copy;
}

} // namespace game
