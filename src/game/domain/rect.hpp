// An axis-aligned rectangle in world metres: lower-left corner, width and height.
#pragma once

#include "game/domain/vec2.hpp"
#include "host/math/rect.hpp"

namespace game {

/// The left and bottom edges belong to the rectangle, the right and top edges do not.
using Rect = host::Rect;

} // namespace game
