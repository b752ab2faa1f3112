// The GUI's default styles, from which the game's own styles are copied.
#pragma once

#include "host/gui/gui_style.hpp"

namespace host {

struct GuiSkin {
    static constexpr int DefaultFontSize = 14;

    GuiStyle box;    // a dark translucent panel, text at the upper centre
    GuiStyle label;  // no background, text at the upper left, no wrap
    GuiStyle button; // flat grey with lighter hover and darker pressed backgrounds, text centred
    GuiStyle none;   // draws no background; with no text it draws nothing at all

    /// Builds the default styles with fresh 1 x 1 background textures.
    static GuiSkin MakeDefault();
};

} // namespace host
