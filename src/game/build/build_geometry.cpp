// The plane geometry behind the editing tools: thinning, snapping, closest points and crossings.
#include "game/build/build_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace game {

std::vector<Vec2> BuildGeometry::Simplify(std::span<const Vec2> points, float tolerance) {
    // Two points or fewer leave nothing to thin, and returning here also keeps front() and back()
    // off an empty span.
    if (points.size() < 3)
        return {points.begin(), points.end()};
    std::vector<bool> keep(points.size(), false);
    keep.front() = true;
    keep.back() = true;
    // Squaring the tolerance once lets the distances be compared without square roots.
    SimplifySection(points, 0, static_cast<int>(points.size()) - 1, tolerance * tolerance, keep);
    std::vector<Vec2> kept;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (keep[i])
            kept.push_back(points[i]);
    return kept;
}

void BuildGeometry::SimplifySection(std::span<const Vec2> points, int first, int last, float toleranceSquared,
                                    std::vector<bool>& keep) {
    // Each pass splits at the farthest point, recurses into the left part and loops on over the
    // right, so only left parts deepen the stack.
    while (first + 1 < last) {
        float largest = 0.0f;
        int index = -1;
        for (int i = first + 1; i < last; ++i) {
            const Vec2 c = ClosestPoint(points[i], points[first], points[last]);
            const float d = (points[i] - c).LengthSquared();
            if (d > largest) {
                largest = d;
                index = i;
            }
        }
        // The index stays -1 when every inner point lies exactly on the chord. For (0,0), (1,0.5),
        // (2,0) and a tolerance of 0.25, the largest is 0.25 against 0.0625, so the middle point
        // is kept.
        if (index < 0 || largest <= toleranceSquared)
            return;
        keep[static_cast<std::size_t>(index)] = true;
        SimplifySection(points, first, index, toleranceSquared, keep);
        first = index;
    }
}

Vec2 BuildGeometry::ClosestPoint(Vec2 point, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    float t = 0.0f;
    // The limit is 0.001 m squared; below it t stays 0, which avoids dividing by almost nothing.
    if (lengthSquared >= 1e-6f)
        t = std::clamp((point - a).Dot(ab) / lengthSquared, 0.0f, 1.0f);
    return a + ab * t;
}

Vec2 BuildGeometry::SnapStraightBeam(Vec2 start, Vec2 rawEnd, float angleStepDegrees, float lengthStep) {
    const Vec2 d = rawEnd - start;
    const float length = d.Length();
    if (length < 1e-4f)
        return start;
    // Transcendentals in double rounded to float, the same on every platform; the rest stays in float,
    // and nearbyint rounds exact halves to even under the default rounding mode.
    const float angle = static_cast<float>(std::atan2(static_cast<double>(d.y), static_cast<double>(d.x)));
    // With 15 degree steps, 50 degrees gives 3.33, so k is 3 and the beam lies at 45 degrees.
    const float k = std::nearbyint(angle * 57.29578f / angleStepDegrees);
    const float n = std::nearbyint(length / lengthStep);
    float snappedLength = n * lengthStep;
    // A drag of 0.1 m with a 0.25 m step rounds to zero steps, which would put the end back on the
    // start.
    if (snappedLength < lengthStep)
        snappedLength = lengthStep;
    const float theta = k * angleStepDegrees * 0.017453292f;
    const Vec2 direction{static_cast<float>(std::cos(static_cast<double>(theta))),
                         static_cast<float>(std::sin(static_cast<double>(theta)))};
    return start + direction * snappedLength;
}

bool BuildGeometry::SegmentIntersection(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Vec2& point) {
    point = Vec2{0.0f, 0.0f};
    const Vec2 r = b - a;
    const Vec2 s = d - c;
    const float den = Cross(r, s);
    // The value grows with both lengths as well as the angle, so very short segments are rejected
    // too: two perpendicular ones of 0.003 m give 0.000009.
    if (std::fabs(den) < 0.00001f)
        return false;
    const Vec2 ca = c - a;
    // t runs along a–b and u along c–d. For (0,0)–(2,0) and (1,-1)–(1,1), den is 4 and both come
    // to 0.5, so the crossing is (1, 0).
    const float t = Cross(ca, s) / den;
    if (t < 0.0f || t > 1.0f)
        return false;
    const float u = Cross(ca, r) / den;
    if (u < 0.0f || u > 1.0f)
        return false;
    point = a + r * t;
    return true;
}

} // namespace game
