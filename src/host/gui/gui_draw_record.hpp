// What one paint pass drew, element by element, for tests and tools.
#pragma once

#include "host/math/rect.hpp"

#include <cstdint>
#include <string>

namespace host {

enum class GuiElementKind : std::uint8_t { Box, Label, Button, Texture };

struct GuiDrawRecord {
    GuiElementKind kind = GuiElementKind::Box;
    Rect rect;             // GUI pixels, origin top left
    std::string text;      // the control's text; for a texture, the texture's name
    std::string styleName; // empty for textures
};

} // namespace host
