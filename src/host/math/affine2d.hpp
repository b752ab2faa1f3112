// A 2D affine transform (rotation, scale, translation) used to compose scene transforms.
#pragma once

#include "host/math/vec2.hpp"

namespace host {

struct Affine2D {
    // Columns of the linear part and the translation: p' = x * ax + y * ay + t.
    Vec2 ax{1.0f, 0.0f};
    Vec2 ay{0.0f, 1.0f};
    Vec2 t{0.0f, 0.0f};

    /// Translation, then rotation (degrees, counter-clockwise), then scale, as objects place children.
    static Affine2D FromTrs(Vec2 position, float rotationDegrees, Vec2 scale);

    Vec2 TransformPoint(Vec2 p) const { return ax * p.x + ay * p.y + t; }
    Vec2 TransformVector(Vec2 v) const { return ax * v.x + ay * v.y; }
    Affine2D operator*(const Affine2D& inner) const;
    /// Inverse; a degenerate (zero-scale) transform inverts to the identity's linear part.
    Affine2D Inverse() const;
};

} // namespace host
