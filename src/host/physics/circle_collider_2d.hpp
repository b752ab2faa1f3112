// A circular collider: a wheel's tyre.
#pragma once

#include "host/physics/collider_2d.hpp"

namespace host {

/// A circle of Radius centred on its object, scaled by the larger of the object's scales.
/// Radii below 0.005 m act as 0.005 m.
class CircleCollider2D : public Collider2D {
public:
    void SetRadius(float radius);
    float Radius() const { return _radius; }

protected:
    ColliderShape ShapeAt(const ShapePlacement& placement) const override;

private:
    float _radius = 0.5f;
};

} // namespace host
