// A body's pose in a ghost: where it was and how far it had turned.
#pragma once

#include "game/domain/vec2.hpp"

namespace game {

/// A body's pose: world metres and degrees (counter-clockwise, not wrapped, so a spinning wheel's angle
/// keeps growing).
struct GhostPose {
    Vec2 position;
    float angle = 0.0f;
    constexpr bool operator==(const GhostPose&) const = default;
};

} // namespace game
