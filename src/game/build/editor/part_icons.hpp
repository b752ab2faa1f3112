// The four part icons of the build drawer, painted pixel by pixel on a 96 x 96 canvas.
#pragma once

#include "game/build/editor/build_tool.hpp"
#include "game/ui/pixel_canvas.hpp"
#include "host/render/texture2d.hpp"

#include <memory>
#include <string>

namespace game {

class PartIcons {
public:
    static constexpr int Size = 96;

    /// The icon of a tool as a texture named "PartIcon_{tool}" (bilinear, edges clamped): a truss for
    /// Frame, a wheel for SmallWheel and LargeWheel, an engine block for Engine and any other tool.
    static std::shared_ptr<host::Texture2D> CreatePartIcon(BuildTool tool);
    /// The painted canvas of that icon.
    static PixelCanvas PaintPartIcon(BuildTool tool);
    /// The tool's name as the icon's name shows it ("Frame", "SmallWheel", …).
    static std::string ToolName(BuildTool tool);
};

} // namespace game
