// Frame drawing: a stroke becomes beams joined at shared nodes, cutting the beams it crosses.
#include "game/build/blueprint_operations.hpp"
#include "game/build/build_geometry.hpp"

#include <algorithm>
#include <cassert>
#include <vector>

namespace game {

namespace {

// Crossings this close to a segment's end are that end, metres.
constexpr float CrossingEndTolerance = 0.01f;
// Reach within which a crossing reuses an existing node, metres.
constexpr float CrossingNodeRadius = 0.02f;

// Counts equal to the limits pass. This runs after a whole stroke is laid, so it sees the nodes
// and beams that cutting added as well.
bool FitsLimits(const EditableBlueprint& blueprint, const BuildRules& rules) {
    return static_cast<long long>(blueprint.nodes.size()) <= rules.maxNodes &&
           static_cast<long long>(blueprint.beams.size()) <= rules.maxBeams;
}

// Beams have no direction here: one from 3 to 7 also answers for 7 to 3.
bool Joined(const EditableBlueprint& blueprint, std::int32_t a, std::int32_t b) {
    return std::any_of(blueprint.beams.begin(), blueprint.beams.end(), [a, b](const EditableBeam& beam) {
        return (beam.nodeA == a && beam.nodeB == b) || (beam.nodeA == b && beam.nodeB == a);
    });
}

// List order decides, not distance: with radius 0.4 and nodes 0.3 and then 0.1 away, the one at
// 0.3 is returned. The pointer leads into blueprint.nodes, so use it before a node is added or
// removed.
const EditableNode* FirstNodeWithin(const EditableBlueprint& blueprint, Vec2 position, float radius) {
    for (const EditableNode& node : blueprint.nodes)
        if (Distance(node.position, position) <= radius)
            return &node;
    return nullptr;
}

} // namespace

bool BlueprintOperations::AddPolyline(EditableBlueprint& blueprint, std::span<const Vec2> rawPoints,
                                      const BuildRules& rules) {
    const std::vector<Vec2> points = BuildGeometry::Simplify(rawPoints, rules.simplifyTolerance);
    if (points.size() < 2)
        return false;
    // The copy must precede the first segment, because AddSegment compares only the beam count at
    // its start. With maxBeams 10 and 9 beams, a stroke crossing one beam passes that test, yet
    // can end at 9 - 1 + 2 + 2 = 12 and has to be rolled back.
    EditableBlueprint before = blueprint.Clone();
    bool anyAccepted = false;
    // The |= always evaluates the call, so later segments are still tried after one was accepted
    // or refused.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        anyAccepted |= AddSegment(blueprint, points[i], points[i + 1], rules);
    if (FitsLimits(blueprint, rules))
        return anyAccepted;
    // A stroke that breaks a limit leaves no trace, not even its accepted segments.
    Restore(blueprint, std::move(before));
    return false;
}

bool BlueprintOperations::AddSegment(EditableBlueprint& blueprint, Vec2 start, Vec2 end,
                                     const BuildRules& rules) {
    // Snapping only reads positions. No node is created until the checks below pass, so a refused
    // segment leaves no stray node, and the checks judge the ends where they would really lie.
    const Vec2 s = SnapNodePosition(blueprint, start, rules.snapRadius);
    const Vec2 e = SnapNodePosition(blueprint, end, rules.snapRadius);
    if (!rules.buildBounds.Contains(s) || !rules.buildBounds.Contains(e) ||
        Distance(s, e) < rules.minimumBeamLength ||
        static_cast<long long>(blueprint.beams.size()) >= rules.maxBeams) {
        return false;
    }

    // Collects the points that divide the new segment, its own ends included; crossings are
    // appended in beam order and sorted later.
    std::vector<Vec2> cuts{s, e};
    // Beams laid while cutting are not examined again.
    const std::vector<EditableBeam> crossed = blueprint.beams;
    // Iterating over the copy keeps `beam` valid while blueprint.beams is erased from and appended
    // to below.
    for (const EditableBeam& beam : crossed) {
        const Vec2 c = NodePosition(blueprint, beam.nodeA);
        const Vec2 d = NodePosition(blueprint, beam.nodeB);
        Vec2 p;
        if (!BuildGeometry::SegmentIntersection(s, e, c, d, p))
            continue;
        // A crossing at the segment's own end adds no cut, since s or e already stands for it, but
        // the other beam may still be split there to form a T joint.
        if (Distance(p, s) > CrossingEndTolerance && Distance(p, e) > CrossingEndTolerance)
            cuts.push_back(p);
        // Here the crossed beam stays whole because the crossing is at its end; the new segment
        // may still have been cut at that point.
        if (Distance(p, c) <= CrossingEndTolerance || Distance(p, d) <= CrossingEndTolerance)
            continue;
        // A crossing that would reuse one of the crossed beam's own ends is at that end: splitting there
        // would leave a beam from a node to itself.
        if (const EditableNode* near = FirstNodeWithin(blueprint, p, CrossingNodeRadius);
            near != nullptr && (near->id == beam.nodeA || near->id == beam.nodeB)) {
            continue;
        }
        std::erase_if(blueprint.beams, [&beam](const EditableBeam& b) { return b.id == beam.id; });
        // The small radius keeps the split point close to the true crossing, so the two halves
        // hardly bend. A beam from (0, 0) to (4, 0) crossed at (1, 0) becomes one beam of length 1
        // and one of length 3, both with new ids.
        const std::int32_t x = FindOrCreateNode(blueprint, p, CrossingNodeRadius);
        blueprint.beams.push_back({blueprint.AllocateId(), beam.nodeA, x});
        blueprint.beams.push_back({blueprint.AllocateId(), x, beam.nodeB});
    }

    // Orders the cuts along the segment so that neighbours form its pieces. For s at 0, e at 10
    // and crossings at 7 and 3, the list 0, 10, 7, 3 becomes 0, 3, 7, 10.
    std::stable_sort(cuts.begin(), cuts.end(),
                     [s](Vec2 p, Vec2 q) { return (p - s).LengthSquared() < (q - s).LengthSquared(); });
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const Vec2 p = cuts[i];
        const Vec2 q = cuts[i + 1];
        if (Distance(p, q) < rules.minimumBeamLength)
            continue;
        // The lookup finds nodes made by the splits above, which is what joins the new pieces to
        // the beams they cross.
        const std::int32_t a = FindOrCreateNode(blueprint, p, rules.snapRadius);
        const std::int32_t b = FindOrCreateNode(blueprint, q, rules.snapRadius);
        // Two cuts can resolve to the same node, and a stroke can retrace an existing beam;
        // neither adds a beam.
        if (a != b && !Joined(blueprint, a, b))
            blueprint.beams.push_back({blueprint.AllocateId(), a, b});
    }
    return true;
}

std::int32_t BlueprintOperations::FindOrCreateNode(EditableBlueprint& blueprint, Vec2 position,
                                                   float radius) {
    if (const EditableNode* node = FirstNodeWithin(blueprint, position, radius))
        return node->id;
    const std::int32_t id = blueprint.AllocateId();
    blueprint.nodes.push_back({id, position});
    return id;
}

Vec2 BlueprintOperations::SnapNodePosition(const EditableBlueprint& blueprint, Vec2 position, float radius) {
    const EditableNode* node = FirstNodeWithin(blueprint, position, radius);
    return node != nullptr ? node->position : position;
}

Vec2 BlueprintOperations::NodePosition(const EditableBlueprint& blueprint, std::int32_t id) {
    for (const EditableNode& node : blueprint.nodes)
        if (node.id == id)
            return node.position;
    assert(false && "a beam names a missing node");
    return Vec2{0.0f, 0.0f};
}

void BlueprintOperations::Restore(EditableBlueprint& target, EditableBlueprint&& source) {
    target = std::move(source);
}

} // namespace game
