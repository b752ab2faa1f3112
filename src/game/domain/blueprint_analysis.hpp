// The frame's connectivity and the wheels' overlaps: rules that both the editing operations and the
// pre-launch check apply to a design, kept here once.
#pragma once

#include "game/domain/editable_blueprint.hpp"

#include <cstdint>
#include <set>
#include <span>

namespace game {

class BlueprintAnalysis {
public:
    /// Wheels may overlap by this much, metres, so that wheels placed exactly touching stay valid.
    static constexpr float WheelOverlapAllowance = 1e-4f;
    /// How far a wheel or engine may sit from the frame and still count as mounted, metres: the same
    /// for the pre-launch check, the design view, the HUD and the milestones.
    static constexpr float AttachTolerance = 0.06f;

    /// Ids of the beams cut off from the frame that holds the first beam in list order (the main frame,
    /// whatever its size); empty without beams. Beams are joined by the node ids they name.
    static std::set<std::int32_t> DisconnectedBeamIds(const EditableBlueprint& blueprint);

    /// Number of wheel pairs i < j closer than the sum of their radii less WheelOverlapAllowance; a small
    /// wheel has `smallRadius`, any other size `largeRadius`.
    static int CountWheelInterferences(std::span<const EditableWheel> wheels, float smallRadius,
                                       float largeRadius);
};

} // namespace game
