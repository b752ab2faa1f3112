// Composing, inverting and applying 2D affine transforms.
#include "host/math/affine2d.hpp"

#include <cmath>
#include <numbers>

namespace host {

// Builds, composes and inverts transforms held as two column vectors and a translation. A product
// applies its right operand first, so parent * child takes child coordinates into the parent's
// space. Columns are mapped as directions, without translation, and only the origin is mapped as a
// point.
Affine2D Affine2D::FromTrs(Vec2 position, float rotationDegrees, Vec2 scale) {
    const double radians = static_cast<double>(rotationDegrees) * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(radians));
    const float s = static_cast<float>(std::sin(radians));
    Affine2D m;
    m.ax = Vec2{c, s} * scale.x;
    m.ay = Vec2{-s, c} * scale.y;
    m.t = position;
    return m;
}

Affine2D Affine2D::operator*(const Affine2D& inner) const {
    Affine2D m;
    m.ax = TransformVector(inner.ax);
    m.ay = TransformVector(inner.ay);
    m.t = TransformPoint(inner.t);
    return m;
}

Affine2D Affine2D::Inverse() const {
    const float det = ax.x * ay.y - ay.x * ax.y;
    Affine2D m;
    // Only an exact zero skips the division; m then keeps its identity columns.
    if (det == 0.0f) {
        m.t = -t;
        return m;
    }
    const float inv = 1.0f / det;
    m.ax = Vec2{ay.y * inv, -ax.y * inv};
    m.ay = Vec2{-ay.x * inv, ax.x * inv};
    // Undoes the translation in inverted axes: scale 2 with t = (4, 0) gives (-2, 0).
    m.t = -(m.ax * t.x + m.ay * t.y);
    return m;
}

} // namespace host
