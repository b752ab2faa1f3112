// Decides whether a design may launch and says, in the player's words, what is missing or wrong.
#pragma once

#include "game/domain/build_rules.hpp"
#include "game/domain/editable_blueprint.hpp"
#include "game/domain/s0_prototype_config.hpp"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace game {

class PreflightValidator {
public:
    /// Player-facing messages in a fixed order, one per finding (the area and short-beam findings once per
    /// offending node or beam); empty when the design may launch. Changes nothing.
    static std::vector<std::string> Validate(const EditableBlueprint& blueprint,
                                             const S0PrototypeConfig& config, const BuildRules& rules);

private:
    // The validator keeps its own small versions of these rules rather than using the editing operations.
    static bool IsAttached(const EditableBlueprint& blueprint, Vec2 position, float tolerance);
    static std::set<std::int32_t> DisconnectedBeamIds(const EditableBlueprint& blueprint);
    static Vec2 NodePosition(const EditableBlueprint& blueprint, std::int32_t id);
    static int CountWheelInterferences(const EditableBlueprint& blueprint, const BuildRules& rules,
                                       const S0PrototypeConfig& config);
};

} // namespace game
