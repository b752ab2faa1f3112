// The recipes the editor's and the front end's style tables are built from: a panel, a text and a button
// style, each copied from the GUI's default and sized by the GUI scale. The two screens differ only in
// the options below.
#pragma once

#include "game/domain/rgba.hpp"
#include "game/ui/gui_scale.hpp"
#include "host/gui/gui_skin.hpp"

#include <string>

namespace game {

/// What a text style does with text that does not fit: the editor clips, the front end wraps.
enum class TextOverflow : std::uint8_t { Clip, Wrap };

/// How a button's states are shaded from its background, and its inner margins before scaling.
struct ButtonShading {
    /// r, g and b of the pressed background are the background's times this.
    float activeScale = 0.9f;
    /// The pressed background's alpha: the hover alpha when negative, else the alpha moved this share
    /// of the way to 1.
    float activeAlphaTowardOpaque = -1.0f;
    /// Whether the focused state shows the normal background and text colour; else the default
    /// button's focused state stays.
    bool focusedLikeNormal = true;
    float horizontalPadding = 10.0f;
    float verticalPadding = 8.0f;
};

class StyleRecipes {
public:
    StyleRecipes(const host::GuiSkin& skin, GuiScale scale) : _skin(skin), _scale(scale) {}

    GuiScale Scale() const { return _scale; }
    int Size(float value) const { return _scale.Size(value); }

    /// The default box with a flat background of `color`, no border and no inner margins.
    host::GuiStyle Panel(Rgba color, std::string name = {}) const;
    /// The default label with its font size scaled, bold or normal, the text colour and alignment.
    host::GuiStyle Text(float size, Rgba color, host::TextAnchor anchor, bool bold, TextOverflow overflow,
                        std::string name = {}) const;
    /// The default button with flat backgrounds per state, one text colour for normal, hover and active,
    /// word wrap, no border and the shading's inner margins scaled.
    host::GuiStyle Button(Rgba background, Rgba text, float size, host::TextAnchor anchor, bool bold,
                          const ButtonShading& shading, std::string name = {}) const;

    /// Each of r, g, b and a moved 10 % of the way to 1.
    static Rgba Hover(Rgba color);
    /// r, g, b scaled by the shading's factor; alpha as the shading says.
    static Rgba Pressed(Rgba color, const ButtonShading& shading);

private:
    const host::GuiSkin& _skin;
    GuiScale _scale;
};

} // namespace game
