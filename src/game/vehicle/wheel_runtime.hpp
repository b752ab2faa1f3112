// One wheel of a built vehicle: its body, tyre shape and the hinge that pins it to the frame.
#pragma once

#include "host/physics/circle_collider_2d.hpp"
#include "host/physics/hinge_joint_2d.hpp"
#include "host/physics/rigidbody_2d.hpp"
#include "host/scene/ref.hpp"

namespace game {

/// Checked handles: a wheel whose parts were destroyed reads them as null.
struct WheelRuntime {
    host::Ref<host::Rigidbody2D> body;
    host::Ref<host::CircleCollider2D> collider;
    host::Ref<host::HingeJoint2D> joint;
};

} // namespace game
