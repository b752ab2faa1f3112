// The game's 2D vector: world metres (x right, y up) or pixels, always two 32-bit floats. It is the
// host's vector, so values pass between the design, the scene and the physics without conversion.
#pragma once

#include "host/math/vec2.hpp"

namespace game {

using Vec2 = host::Vec2;
using host::Distance;

} // namespace game
