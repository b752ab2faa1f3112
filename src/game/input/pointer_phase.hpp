// The phase of the primary pointer in one frame.
#pragma once

#include <cstdint>

namespace game {

enum class PointerPhase : std::int32_t {
    Down = 0, ///< pressed in this frame
    Move = 1, ///< held down, whether or not it moved
    Up = 2,   ///< released or cancelled in this frame
};

} // namespace game
