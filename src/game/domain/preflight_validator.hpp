// Decides whether a design may launch and says, in the player's words, what is missing or wrong.
#pragma once

#include "game/domain/build_rules.hpp"
#include "game/domain/editable_blueprint.hpp"
#include "game/domain/node_index.hpp"
#include "game/domain/s0_prototype_config.hpp"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace game {

class PreflightValidator {
public:
    /// Player-facing messages in a fixed order, one per finding (the area and short-beam findings once per
    /// offending node or beam); empty when the design may launch. Changes nothing. Linear in the element
    /// counts but for the wheel pairs and parts × beams; a design at the reader's caps checks in a few ms.
    static std::vector<std::string> Validate(const EditableBlueprint& blueprint,
                                             const S0PrototypeConfig& config, const BuildRules& rules);
    /// The same, also giving the number of overlapping wheel pairs it counted on the way (the count
    /// BlueprintOperations::CountWheelInterferences gives), for a caller that shows both: a design of
    /// many wheels is then not paired off twice.
    static std::vector<std::string> Validate(const EditableBlueprint& blueprint,
                                             const S0PrototypeConfig& config, const BuildRules& rules,
                                             int& wheelInterferences);

private:
    /// The beams with both ends looked up, one array per quantity so that the cheap tests of many beams run
    /// side by side: each beam's box and line, widened by the tolerance and a margin far above any
    /// rounding, rule out most parts at the cost of a few comparisons.
    struct Frame {
        std::vector<Vec2> a;
        std::vector<Vec2> b;
        std::vector<float> lowX, lowY, highX, highY;
        std::vector<float> normalX, normalY; // unit normal of the line, or zero for a beam too short for one
        std::vector<float> offset;           // normal · a
        std::vector<float> reach;            // tolerance plus margin
    };

    // The attachment rule is the validator's own ("within", where placing a part needs "strictly within").
    static bool IsAttached(const Frame& frame, Vec2 position, float tolerance);
    static Frame FrameOf(const EditableBlueprint& blueprint, const NodeIndex& nodes, float tolerance);
    static Vec2 NodePosition(const NodeIndex& nodes, std::int32_t id);
    static std::set<std::int32_t> DisconnectedBeamIds(const EditableBlueprint& blueprint);
    static int CountWheelInterferences(const EditableBlueprint& blueprint, const BuildRules& rules,
                                       const S0PrototypeConfig& config);
};

} // namespace game
