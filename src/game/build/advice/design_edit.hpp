// The small changes the advice tries on a player's design, each made with the editor's own operations
// as the player would make it with the tools, and kept only when the result may launch on the level.
#pragma once

#include "game/domain/build_rules.hpp"
#include "game/domain/editable_blueprint.hpp"
#include "game/domain/s0_prototype_config.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

enum class DesignEditKind {
    SwapWheelSize,
    AddWheel,
    MoveWheel,   ///< along its beam: the wheelbase longer or shorter
    ExtendFrame, ///< the frame lengthened at one end and the end wheel moved onto the new end
    MoveEngine,
    AddEngine,
    RemoveEngine,
    RaiseFrame, ///< a strut under every wheel: the frame sits higher over the wheels
    RemoveBeam, ///< a low or trailing beam that drags
};

/// One change: what it is, the player's words for it and the design after it.
struct DesignEdit {
    DesignEditKind kind = DesignEditKind::SwapWheelSize;
    std::string label; ///< "把后轮换成大轮"
    EditableBlueprint design;
};

/// A change not yet made: applied to a design, it runs the editor's operations on it.
struct DesignEditPlan {
    using Change = std::function<bool(EditableBlueprint&, const BuildRules&, const S0PrototypeConfig&)>;
    DesignEditKind kind = DesignEditKind::SwapWheelSize;
    std::string label;
    Change change;
};

class DesignEdits {
public:
    /// The changes of one step from `design` worth trying, cheap to list: nothing is changed or checked
    /// yet.
    static std::vector<DesignEditPlan> Plan(const EditableBlueprint& design, const BuildRules& rules);
    /// `design` with the change made, when the editor's operations accept it and the pre-launch check
    /// lets the result go; nothing otherwise.
    static std::optional<EditableBlueprint> Apply(const DesignEditPlan& plan, const EditableBlueprint& design,
                                                  const BuildRules& rules, const S0PrototypeConfig& config);

    /// Every change of one step from `design` that the editor's operations accept under `rules` and
    /// that leaves a design the pre-launch check lets go, without repeats.
    static std::vector<DesignEdit> From(const EditableBlueprint& design, const BuildRules& rules,
                                        const S0PrototypeConfig& config);

    /// The wheelbase: front wheel x less rear wheel x (0 with fewer than two wheels).
    static float Wheelbase(const EditableBlueprint& design);
};

} // namespace game
