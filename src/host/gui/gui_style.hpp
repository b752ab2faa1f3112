// How a GUI control looks: font, colours and backgrounds per state, alignment, margins and borders.
#pragma once

#include "host/math/color.hpp"
#include "host/render/texture2d.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace host {

/// Where text sits inside a control's content rectangle.
enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class FontStyle : std::uint8_t { Normal, Bold };

/// What happens to text wider or taller than the content rectangle (when it does not wrap).
enum class TextClipping : std::uint8_t { Overflow, Clip };

/// Margins in pixels, used both as inner margins (padding) and as nine-slice borders.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    static constexpr RectOffset All(int v) { return {v, v, v, v}; }
    constexpr bool operator==(const RectOffset&) const = default;
};

/// One visual state. A null background draws no background.
struct GuiStyleState {
    std::shared_ptr<Texture2D> background;
    Color textColor{1.0f, 1.0f, 1.0f, 1.0f};
};

/// A style is a value: copy a default style from the GUI's skin, then change what differs.
/// Backgrounds are shared textures, so copies are cheap and keep them alive.
struct GuiStyle {
    std::string name; // shown by the draw recorder
    GuiStyleState normal;
    GuiStyleState hover;   // the mouse is over a button (never for touches)
    GuiStyleState active;  // a button is held down with the pointer over it
    GuiStyleState focused; // keyboard focus; this GUI has no keyboard navigation, so it never shows
    int fontSize = 0;      // pixels; 0 takes the skin's default size
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    TextClipping clipping = TextClipping::Overflow;
    RectOffset padding; // inner margins between the rectangle and its text
    /// Nine-slice margins of the background in texels: corners keep their size, edges stretch one way,
    /// the middle both. When the rectangle is smaller than two borders the borders shrink evenly.
    RectOffset border;
};

} // namespace host
