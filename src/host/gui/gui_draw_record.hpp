// What one paint pass drew, element by element, for tests and tools.
#pragma once

#include "host/math/color.hpp"
#include "host/math/rect.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace host {

enum class GuiElementKind : std::uint8_t { Box, Label, Button, Texture };

struct GuiDrawRecord {
    GuiElementKind kind = GuiElementKind::Box;
    Rect rect;             // GUI pixels, origin top left
    std::string text;      // the control's text; for a texture, the texture's name
    std::string styleName; // empty for textures
    /// How the text was set, for checks of clipped, badly broken or hard-to-read text; `lines` is empty
    /// when nothing was drawn (no text, no fonts, or a fully transparent colour).
    Rect textRect;                  // where the text block was drawn, whole pixels
    Rect contentRect;               // the rectangle less the style's inner margins
    std::vector<std::string> lines; // the text as broken into lines
    Color textColor;
    int fontSize = 0;
    bool clips = false;  // the style cuts text at the content rectangle
    bool blocks = false; // a box that takes presses so nothing beneath gets them
};

} // namespace host
