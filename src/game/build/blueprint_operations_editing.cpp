// Picking, moving, deleting and clearing; the rule that finds beams cut off from the main frame is the
// domain's, shared with the pre-launch check.
#include "game/build/blueprint_operations.hpp"
#include "game/build/build_geometry.hpp"
#include "game/domain/blueprint_analysis.hpp"

#include <algorithm>
#include <vector>

namespace game {

namespace {

// Parts within this distance of a node ride along when the node moves, metres.
constexpr float CarriedPartRadius = 0.03f;

// Starting `best` at the radius makes one strict comparison serve as both the reach test and the
// nearest test. With radius 0.5 and distances 0.6, 0.3, 0.3 the result is 1: the first is out of
// reach and the third does not beat the second.
template <class Part> int ClosestIndex(const std::vector<Part>& parts, Vec2 position, float radius) {
    int result = -1;
    float best = radius;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const float d = Distance(position, parts[i].position);
        if (d < best) {
            best = d;
            result = static_cast<int>(i);
        }
    }
    return result;
}

} // namespace

int BlueprintOperations::ClosestWheel(const EditableBlueprint& blueprint, Vec2 position, float radius) {
    return ClosestIndex(blueprint.wheels, position, radius);
}

int BlueprintOperations::ClosestEngine(const EditableBlueprint& blueprint, Vec2 position, float radius) {
    return ClosestIndex(blueprint.engines, position, radius);
}

// Nodes are searched first and win over a nearer beam: with radius 0.5, a node 0.4 away is chosen
// although a beam passes at 0.1. The test between the passes relies on node ids not being
// negative.
std::int32_t BlueprintOperations::FindNearestNodeId(const EditableBlueprint& blueprint, Vec2 position,
                                                    float radius) {
    float best = radius;
    std::int32_t result = -1;
    for (const EditableNode& node : blueprint.nodes) {
        const float d = Distance(position, node.position);
        if (d < best) {
            result = node.id;
            best = d;
        }
    }
    if (result >= 0)
        return result;
    // `best` still equals the radius here, because it changes only together with `result`.
    for (const EditableBeam& beam : blueprint.beams) {
        const Vec2 a = NodePosition(blueprint, beam.nodeA);
        const Vec2 b = NodePosition(blueprint, beam.nodeB);
        const Vec2 c = BuildGeometry::ClosestPoint(position, a, b);
        const float d = Distance(position, c);
        if (d < best) {
            // The end is chosen by distance from the touched point along the beam, so it may lie
            // far outside the radius. On a beam from (0, 0) to (10, 0), a grab at (3, 0.1) gives c
            // = (3, 0) and picks nodeA, 3 away against 7.
            result = Distance(c, a) <= Distance(c, b) ? beam.nodeA : beam.nodeB;
            best = d;
        }
    }
    return result;
}

// The bounds, node and beam length checks come before any change. Wheel overlap can be judged only
// after the move, so that check alone needs a rollback.
bool BlueprintOperations::MoveNode(EditableBlueprint& blueprint, std::int32_t nodeId, Vec2 to,
                                   const BuildRules& rules, const S0PrototypeConfig* config) {
    if (!rules.buildBounds.Contains(to))
        return false;
    const auto node = std::find_if(blueprint.nodes.begin(), blueprint.nodes.end(),
                                   [nodeId](const EditableNode& n) { return n.id == nodeId; });
    if (node == blueprint.nodes.end())
        return false;
    // Only beams that end at this node change length, so the others need no check.
    for (const EditableBeam& beam : blueprint.beams) {
        if (beam.nodeA != nodeId && beam.nodeB != nodeId)
            continue;
        const Vec2 other = NodePosition(blueprint, beam.nodeA == nodeId ? beam.nodeB : beam.nodeA);
        if (Distance(to, other) < rules.minimumBeamLength)
            return false;
    }

    EditableBlueprint before = blueprint.Clone();
    // The old position must be saved before it is overwritten: both the shift and the search for
    // carried parts depend on it.
    const Vec2 old = node->position;
    node->position = to;
    const Vec2 delta = to - old;
    // Carried parts are shifted by the delta rather than set to `to`, so a wheel mounted 0.02 m
    // beside the node keeps that offset.
    for (EditableWheel& wheel : blueprint.wheels)
        if (Distance(wheel.position, old) <= CarriedPartRadius)
            wheel.position += delta;
    for (EditableEngine& engine : blueprint.engines)
        if (Distance(engine.position, old) <= CarriedPartRadius)
            engine.position += delta;
    // The count covers the whole design, since several wheels may have moved together.
    if (CountWheelInterferences(blueprint, rules, config) >= 1) {
        // Beams name their nodes by id and were not touched, so these three lists are all that
        // needs putting back. The `node` iterator must not be used after this.
        blueprint.nodes = std::move(before.nodes);
        blueprint.wheels = std::move(before.wheels);
        blueprint.engines = std::move(before.engines);
        return false;
    }
    return true;
}

// The destination is settled first: with no frame point near `to`, nothing moves, whatever lies
// near `from`.
bool BlueprintOperations::MoveNearestPart(EditableBlueprint& blueprint, Vec2 from, Vec2 to,
                                          const BuildRules& rules, const S0PrototypeConfig* config) {
    Vec2 snapped;
    if (!TrySnapToFrame(blueprint, to, rules.snapRadius, snapped))
        return false;
    const float reach = 1.5f * rules.snapRadius;
    const int wheel = ClosestWheel(blueprint, from, reach);
    const int engine = ClosestEngine(blueprint, from, reach);
    // A wheel in reach takes precedence even over a nearer engine, and if its new place is refused
    // the engine is not tried instead.
    if (wheel >= 0) {
        auto& target = blueprint.wheels[static_cast<std::size_t>(wheel)];
        // Passing the wheel's own index keeps its old position from blocking a short move.
        if (!IsWheelPositionValid(blueprint, snapped, target.size, rules, config, wheel))
            return false;
        target.position = snapped;
        return true;
    }
    if (engine >= 0) {
        blueprint.engines[static_cast<std::size_t>(engine)].position = snapped;
        return true;
    }
    return false;
}

// Tries three reaches in turn. With snapRadius 0.4 a node is sought within 0.22, a part within
// 0.6, and last a node within 0.72.
bool BlueprintOperations::MoveNearestEditable(EditableBlueprint& blueprint, Vec2 from, Vec2 to,
                                              const BuildRules& rules, const S0PrototypeConfig* config) {
    std::int32_t node = FindNearestNodeId(blueprint, from, 0.55f * rules.snapRadius);
    // A wheel or an engine mounted on that node (or nearer than it) is what the player took hold of.
    if (node >= 0) {
        const float reach = 1.5f * rules.snapRadius;
        // The node may be the far end of a grabbed beam, so this distance can exceed the search
        // radius. If that end is 3 away and a wheel 0.5 away is in reach, the wheel wins.
        const float nodeDistance = Distance(from, NodePosition(blueprint, node));
        const int wheel = ClosestWheel(blueprint, from, reach);
        const int engine = ClosestEngine(blueprint, from, reach);
        // Equality counts for the part: a wheel exactly on the node is at the same distance and is
        // moved, leaving the node where it is.
        if ((wheel >= 0 &&
             Distance(from, blueprint.wheels[static_cast<std::size_t>(wheel)].position) <= nodeDistance) ||
            (engine >= 0 &&
             Distance(from, blueprint.engines[static_cast<std::size_t>(engine)].position) <= nodeDistance))
            node = -1;
    }
    if (node < 0) {
        if (MoveNearestPart(blueprint, from, to, rules, config))
            return true;
        // Reached when no part was in reach and also when the part's move was refused.
        node = FindNearestNodeId(blueprint, from, 1.8f * rules.snapRadius);
        if (node < 0)
            return false;
    }
    return MoveNode(blueprint, node, to, rules, config);
}

// Parts are tried before beams, so a wheel in reach is deleted even when the pointer is right on a
// beam.
bool BlueprintOperations::DeleteNearest(EditableBlueprint& blueprint, Vec2 position, float radius) {
    if (const int wheel = ClosestWheel(blueprint, position, radius); wheel >= 0) {
        blueprint.wheels.erase(blueprint.wheels.begin() + wheel);
        return true;
    }
    if (const int engine = ClosestEngine(blueprint, position, radius); engine >= 0) {
        blueprint.engines.erase(blueprint.engines.begin() + engine);
        return true;
    }
    for (auto beam = blueprint.beams.begin(); beam != blueprint.beams.end(); ++beam) {
        const Vec2 c = BuildGeometry::ClosestPoint(position, NodePosition(blueprint, beam->nodeA),
                                                   NodePosition(blueprint, beam->nodeB));
        // The first beam in list order within the radius goes, not the nearest. Erasing
        // invalidates the iterator, hence the immediate return, and unused nodes can be found only
        // once the beam is gone.
        if (Distance(position, c) <= radius) {
            blueprint.beams.erase(beam);
            RemoveUnusedNodes(blueprint);
            return true;
        }
    }
    return false;
}

bool BlueprintOperations::Clear(EditableBlueprint& blueprint) {
    // Returning false for an empty design keeps BlueprintHistory::Execute from recording an undo
    // step and emptying redo for nothing.
    if (blueprint.nodes.empty() && blueprint.beams.empty() && blueprint.wheels.empty() &&
        blueprint.engines.empty()) {
        return false;
    }
    blueprint.nodes.clear();
    blueprint.beams.clear();
    blueprint.wheels.clear();
    blueprint.engines.clear();
    return true;
}

// Sorting the used ids allows a binary search per node; repeated ids do no harm. With beams 1-2
// and 2-3, deleting the second leaves 1 and 2 in use, so node 3 is removed. Without beams every
// node goes.
void BlueprintOperations::RemoveUnusedNodes(EditableBlueprint& blueprint) {
    std::vector<std::int32_t> used;
    used.reserve(blueprint.beams.size() * 2);
    for (const EditableBeam& beam : blueprint.beams) {
        used.push_back(beam.nodeA);
        used.push_back(beam.nodeB);
    }
    std::sort(used.begin(), used.end());
    std::erase_if(blueprint.nodes, [&used](const EditableNode& node) {
        return !std::binary_search(used.begin(), used.end(), node.id);
    });
}

std::set<std::int32_t> BlueprintOperations::DisconnectedBeamIds(const EditableBlueprint& blueprint) {
    return BlueprintAnalysis::DisconnectedBeamIds(blueprint);
}

} // namespace game
