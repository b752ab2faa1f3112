// A box-shaped collider: a beam, an engine block, a piece of road.
#pragma once

#include "host/physics/collider_2d.hpp"

namespace host {

/// A box of Size centred on its object, turned with it. Sizes below 0.01 m act as 0.01 m.
class BoxCollider2D : public Collider2D {
public:
    void SetSize(Vec2 size);
    Vec2 Size() const { return _size; }

protected:
    ColliderShape ShapeAt(const ShapePlacement& placement) const override;

private:
    Vec2 _size{1.0f, 1.0f};
};

} // namespace host
