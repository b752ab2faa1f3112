// Plane geometry for editing designs: stroke thinning, closest points, the straight-beam snap and segment
// crossings. All arithmetic is in 32-bit floats; nothing here keeps state or touches a design.
#pragma once

#include "game/domain/vec2.hpp"

#include <span>
#include <vector>

namespace game {

class BuildGeometry {
public:
    /// Ramer–Douglas–Peucker thinning measured against the chord segment (not the infinite line), so the
    /// turning point of an out-and-back stroke survives. Returns a subsequence of `points` in input order;
    /// a point stays only when strictly farther than `tolerance` (metres) from its section's chord.
    static std::vector<Vec2> Simplify(std::span<const Vec2> points, float tolerance);

    /// The recursive step of Simplify: marks in `keep` the points to keep between `first` and `last`.
    static void SimplifySection(std::span<const Vec2> points, int first, int last, float toleranceSquared,
                                std::vector<bool>& keep);

    /// The point of segment a–b nearest to `point`; a segment shorter than 0.001 m counts as the point a.
    static Vec2 ClosestPoint(Vec2 point, Vec2 a, Vec2 b);

    /// The end of a beam from `start` towards `rawEnd` with its angle rounded to whole `angleStepDegrees`
    /// and its length to whole `lengthStep` (never shorter than one step); exact halves go to the even
    /// neighbour. Returns `start` when the two are closer than 1e-4 m.
    static Vec2 SnapStraightBeam(Vec2 start, Vec2 rawEnd, float angleStepDegrees, float lengthStep);

    /// Whether segments a–b and c–d cross, end points included; `point` receives the crossing or (0, 0).
    /// Parallel and collinear segments never cross, even when they overlap.
    static bool SegmentIntersection(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Vec2& point);

    static constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
};

} // namespace game
