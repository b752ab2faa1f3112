// Turning a polyline with graded width and colour into triangles.
#include "host/render/line_renderer.hpp"

#include "host/scene/game_object.hpp"

#include <algorithm>
#include <cmath>

namespace host {

namespace {
// Points closer than this (in the points' own units) count as one; a zero-length segment has no direction.
constexpr float SamePointSquared = 1e-12f;

// Measures from the last kept point rather than from each neighbour, so a run of tiny steps still
// yields a point once it has moved far enough. Returns points.size() when none is left.
std::size_t NextDistinct(std::span<const Vec2> points, std::size_t from, Vec2 after) {
    for (std::size_t j = from; j < points.size(); ++j)
        if ((points[j] - after).LengthSquared() > SamePointSquared)
            return j;
    return points.size();
}

// The vector must not be zero; callers pass differences of distinct points or a sum already
// checked for length.
Vec2 Normalized(Vec2 v) {
    return v / v.Length();
}

Vec2 LeftNormal(Vec2 direction) {
    return {-direction.y, direction.x};
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

Color Lerp(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
} // namespace

void LineRenderer::SetPositionCount(int count) {
    _points.resize(static_cast<std::size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index >= 0 && index < PositionCount())
        _points[static_cast<std::size_t>(index)] = position.XY();
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount())
        return {};
    // Only x and y are stored, so a point set as (1, 2, 3) reads back as (1, 2, 0).
    return {_points[static_cast<std::size_t>(index)], 0.0f};
}

bool LineRenderer::AppendStrip(const Affine2D& worldToDevice, std::vector<Vertex2D>& vertices,
                               std::vector<int>& indices) const {
    const std::span<const Vec2> points = _points;
    if (points.size() < 2 || (_startWidth <= 0.0f && _endWidth <= 0.0f))
        return false;
    // A first pass finds the length and the number of distinct points, so every rejection happens
    // before anything is appended. The second pass walks the same points.
    float total = 0.0f;
    std::size_t distinct = 1;
    for (std::size_t i = 0, j = NextDistinct(points, 1, points[0]); j < points.size();
         i = j, j = NextDistinct(points, j + 1, points[j])) {
        total += (points[j] - points[i]).Length();
        ++distinct;
    }
    // Written as a negated comparison so that a NaN length is rejected too.
    if (distinct < 2 || !(total > 0.0f) || !std::isfinite(total))
        return false;

    const Affine2D toDevice = _useWorldSpace ? worldToDevice : worldToDevice * Object().LocalToWorld();
    // Indices start after the vertices already in the buffer, so several strips can share it.
    const int first = static_cast<int>(vertices.size());
    float travelled = 0.0f;
    // points.size() stands for "no such point", both here and in `next`.
    std::size_t previous = points.size();
    for (std::size_t current = 0; current < points.size();) {
        const std::size_t next = NextDistinct(points, current + 1, points[current]);
        const Vec2 p = points[current];
        if (previous != points.size())
            travelled += (p - points[previous]).Length();
        Vec2 offset;
        if (previous == points.size()) {
            offset = LeftNormal(Normalized(points[next] - p));
        } else if (next == points.size()) {
            offset = LeftNormal(Normalized(p - points[previous]));
        } else {
            const Vec2 inNormal = LeftNormal(Normalized(p - points[previous]));
            const Vec2 outNormal = LeftNormal(Normalized(points[next] - p));
            const Vec2 sum = inNormal + outNormal;
            // A full reversal has no mitre direction; the strip folds back on itself there.
            if (sum.LengthSquared() < 1e-6f) {
                offset = inNormal;
            } else {
                const Vec2 miter = Normalized(sum);
                // Dividing by the cosine of half the turn keeps the strip's width through the
                // corner. A right-angled turn gives 1 / 0.707, about 1.41 half-widths.
                offset = miter * std::min(1.0f / miter.Dot(inNormal), MiterLimit);
            }
        }
        // With points at x = 0, 1 and 4 and widths from 1 to 2, the middle point has t = 0.25, a
        // width of 1.25 and an offset of 0.625 to each side.
        const float t = std::clamp(travelled / total, 0.0f, 1.0f);
        offset *= 0.5f * Lerp(_startWidth, _endWidth, t);
        const Color color = Lerp(_startColor, _endColor, t);
        // The offset is added before the transform, so the width scales and turns with it.
        vertices.push_back({toDevice.TransformPoint(p + offset), color, {0.0f, 0.0f}});
        vertices.push_back({toDevice.TransformPoint(p - offset), color, {0.0f, 0.0f}});
        previous = current;
        current = next;
    }
    // Each neighbouring pair of points makes two triangles over four vertices: the first uses 0,
    // 1, 2 and 1, 3, 2. Three distinct points give 12 indices.
    for (int k = 0; k + 1 < static_cast<int>(distinct); ++k) {
        const int a = first + 2 * k;
        indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    return true;
}

} // namespace host
