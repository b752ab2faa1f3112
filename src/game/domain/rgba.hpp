// The game's colour type: four floats in 0..1, the host's colour.
#pragma once

#include "host/math/color.hpp"

namespace game {

using Rgba = host::Color;

} // namespace game
