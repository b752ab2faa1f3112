// The editing operations on a design: drawing frame beams, placing wheels and engines, picking, moving,
// deleting and clearing. Every operation reads the rules and configuration it is given at the moment of
// the call. An editing operation returns whether it changed the design; on false the design is as before.
// The editor runs them through BlueprintHistory::Execute on a fresh copy of its design.
#pragma once

#include "game/domain/build_rules.hpp"
#include "game/domain/editable_blueprint.hpp"
#include "game/domain/s0_prototype_config.hpp"
#include "game/domain/vec2.hpp"
#include "game/domain/wheel_size.hpp"

#include <cstdint>
#include <set>
#include <span>

namespace game {

class BlueprintOperations {
public:
    // Frame drawing.

    /// Thins the stroke (world metres, drawing order) and lays one segment per pair of points, joining
    /// ends to nodes within snapRadius and cutting crossed beams. True when some segment was accepted and
    /// the node and beam limits hold; a stroke that breaks a limit is undone whole.
    static bool AddPolyline(EditableBlueprint& blueprint, std::span<const Vec2> rawPoints,
                            const BuildRules& rules);
    /// One segment of a stroke; false, with nothing changed, when an end lies outside the build area, the
    /// snapped ends are closer than minimumBeamLength or the design already holds maxBeams beams.
    static bool AddSegment(EditableBlueprint& blueprint, Vec2 start, Vec2 end, const BuildRules& rules);
    /// The first node in list order within `radius` (inclusive) of `position`, else a new node there.
    static std::int32_t FindOrCreateNode(EditableBlueprint& blueprint, Vec2 position, float radius);
    /// The position of the first node in list order within `radius`, else `position`.
    static Vec2 SnapNodePosition(const EditableBlueprint& blueprint, Vec2 position, float radius);
    /// The position of the first node with that id. The id must exist (every beam end does); a missing
    /// one is a programming error and reads as (0, 0).
    static Vec2 NodePosition(const EditableBlueprint& blueprint, std::int32_t id);
    /// `target` takes over the whole content of `source`.
    static void Restore(EditableBlueprint& target, EditableBlueprint&& source);

    // Wheels and engines.

    /// True when a node or beam point lies strictly closer than `radius`; `snapped` receives the nearest
    /// frame point (on equal distances the later candidate, so beams beat nodes).
    static bool TrySnapToFrame(const EditableBlueprint& blueprint, Vec2 position, float radius,
                               Vec2& snapped);
    static bool IsAttached(const EditableBlueprint& blueprint, Vec2 position, float tolerance);
    /// The radius from `config`, or 0.45 m small and 0.75 m large without one.
    static float WheelRadius(WheelSize size, const S0PrototypeConfig* config);
    /// True when a wheel of `size` at `position` overlaps no wheel but the one at `ignoredWheelIndex`
    /// (−1 for none); touching, or overlapping by at most 1e-4 m, is allowed. `rules` is not consulted.
    static bool IsWheelPositionValid(const EditableBlueprint& blueprint, Vec2 position, WheelSize size,
                                     const BuildRules& rules, const S0PrototypeConfig* config,
                                     int ignoredWheelIndex);
    static bool CanPlaceWheel(const EditableBlueprint& blueprint, Vec2 position, WheelSize size,
                              const BuildRules& rules, const S0PrototypeConfig* config);
    /// Number of overlapping wheel pairs.
    static int CountWheelInterferences(const EditableBlueprint& blueprint, const BuildRules& rules,
                                       const S0PrototypeConfig* config);
    /// Places a wheel on the frame point nearest `position` (within snapRadius) unless the design holds
    /// maxWheels wheels or the wheel would overlap another.
    static bool AddWheel(EditableBlueprint& blueprint, Vec2 position, WheelSize size, const BuildRules& rules,
                         const S0PrototypeConfig* config = nullptr);
    /// Places an engine on the frame point nearest `position` unless the design holds maxEngines engines.
    static bool AddEngine(EditableBlueprint& blueprint, Vec2 position, const BuildRules& rules);

    // Picking, moving and deleting.

    /// Index of the nearest wheel strictly closer than `radius`, or −1; ties keep the earlier wheel.
    static int ClosestWheel(const EditableBlueprint& blueprint, Vec2 position, float radius);
    static int ClosestEngine(const EditableBlueprint& blueprint, Vec2 position, float radius);
    /// The node to grab: the nearest node in reach, else the nearer end of the nearest beam in reach
    /// (nodeA when halfway); −1 when nothing is in reach.
    static std::int32_t FindNearestNodeId(const EditableBlueprint& blueprint, Vec2 position, float radius);
    /// Moves a node and the parts sitting on it (within 0.03 m). Refused when `to` is outside the build
    /// area, a beam would become shorter than minimumBeamLength, or any two wheels would then overlap.
    static bool MoveNode(EditableBlueprint& blueprint, std::int32_t nodeId, Vec2 to, const BuildRules& rules,
                         const S0PrototypeConfig* config = nullptr);
    /// Moves the wheel (or failing that the engine) near `from` onto the frame point nearest `to`.
    static bool MoveNearestPart(EditableBlueprint& blueprint, Vec2 from, Vec2 to, const BuildRules& rules,
                                const S0PrototypeConfig* config = nullptr);
    /// Moves a node close to `from`, else a part, else a node a little farther away.
    static bool MoveNearestEditable(EditableBlueprint& blueprint, Vec2 from, Vec2 to, const BuildRules& rules,
                                    const S0PrototypeConfig* config = nullptr);
    /// Deletes the nearest wheel, else the nearest engine, else the first beam in reach (with the nodes it
    /// leaves unused). Parts on a deleted beam stay, detached.
    static bool DeleteNearest(EditableBlueprint& blueprint, Vec2 position, float radius);
    /// Empties all four lists; false when they already were. The name and nextId stay.
    static bool Clear(EditableBlueprint& blueprint);
    /// Removes the nodes no beam names, keeping the order of the others.
    static void RemoveUnusedNodes(EditableBlueprint& blueprint);
    /// Ids of the beams cut off from the frame that holds the first beam in list order.
    static std::set<std::int32_t> DisconnectedBeamIds(const EditableBlueprint& blueprint);
};

} // namespace game
