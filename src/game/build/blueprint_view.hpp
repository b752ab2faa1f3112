// The editor's picture of the design being edited: beams, joints, wheels, engines, the centre of mass and
// a power marker per engine, with detached parts and cut-off beams in their danger look.
#pragma once

#include "game/domain/blueprint_analysis.hpp"
#include "game/domain/build_rules.hpp"
#include "game/domain/editable_blueprint.hpp"
#include "game/domain/rgba.hpp"
#include "game/domain/s0_prototype_config.hpp"
#include "game/domain/vec2.hpp"
#include "host/scene/component.hpp"

#include <string>

namespace host {
class GameObject;
}

namespace game {

/// A component on the editor's "Editable Blueprint" object. Every visual is a child object rebuilt from
/// scratch on each Rebuild; the view keeps no other state and never watches the design itself.
class BlueprintView : public host::Component {
public:
    /// Replaces all children with the picture of `blueprint`. With `rules`, wheels that overlap another
    /// wheel are drawn invalid too; without, only detached ones.
    void Rebuild(const EditableBlueprint& blueprint, const S0PrototypeConfig& config,
                 const BuildRules* rules);
    void Rebuild(const EditableBlueprint& blueprint, const S0PrototypeConfig& config) {
        Rebuild(blueprint, config, nullptr);
    }

    /// One tinted white rectangle as a child of the view: `position` in world metres, `size` in metres,
    /// `angle` in degrees counter-clockwise.
    host::GameObject& AddRect(std::string name, Vec2 position, Vec2 size, float angle, Rgba color, int order);

    // Sorting orders, bottom to top.
    static constexpr int BeamOrder = 5;
    static constexpr int PowerOrder = 7;
    static constexpr int CenterOfMassOrder = 8;
    static constexpr int NodeOrder = 9;
    static constexpr int EngineOrder = 12;
    static constexpr int WheelOrder = 20;

    /// How far a part may sit from the frame and still count as attached, metres.
    static constexpr float AttachTolerance = BlueprintAnalysis::AttachTolerance;
};

} // namespace game
