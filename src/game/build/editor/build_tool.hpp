// The editor's tools: what the primary pointer does on the canvas.
#pragma once

#include <cstdint>

namespace game {

enum class BuildTool : std::int32_t {
    Frame = 0,      ///< draws frame beams
    SmallWheel = 1, ///< drags a small wheel onto the frame
    LargeWheel = 2, ///< drags a large wheel onto the frame
    Engine = 3,     ///< drags an engine onto the frame
    Move = 4,       ///< moves a node or a part
    Delete = 5,     ///< deletes the part or beam under a release
    View = 6,       ///< pans the camera
};

} // namespace game
