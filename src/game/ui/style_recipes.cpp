// Style recipes: every style starts from a copy of the skin's default so that what a recipe does not
// set looks like the rest of the GUI. Each call makes new background textures.
#include "game/ui/style_recipes.hpp"

#include "game/ui/texture_maker.hpp"

namespace game {

// A channel of 0.2 becomes 0.28 and one of 1 stays 1, so an opaque background stays opaque while a
// fully transparent one shows at alpha 0.1.
Rgba StyleRecipes::Hover(Rgba c) {
    auto up = [](float v) { return v + (1.0f - v) * 0.1f; };
    return {up(c.r), up(c.g), up(c.b), up(c.a)};
}

Rgba StyleRecipes::Pressed(Rgba c, const ButtonShading& shading) {
    // For alpha 0.5, the default of -1 gives the hover alpha 0.55, a share of 0.4 gives 0.7, and a
    // share of 0 keeps 0.5.
    const float alpha = shading.activeAlphaTowardOpaque < 0.0f
                            ? Hover(c).a
                            : c.a + (1.0f - c.a) * shading.activeAlphaTowardOpaque;
    return {c.r * shading.activeScale, c.g * shading.activeScale, c.b * shading.activeScale, alpha};
}

host::GuiStyle StyleRecipes::Panel(Rgba color, std::string name) const {
    host::GuiStyle style = _skin.box;
    style.name = std::move(name);
    // The texture takes its name from the style because the parameter has already been moved from.
    style.normal.background = TextureMaker::MakeTexture(color, style.name);
    style.border = {};
    style.padding = {};
    return style;
}

host::GuiStyle StyleRecipes::Text(float size, Rgba color, host::TextAnchor anchor, bool bold,
                                  TextOverflow overflow, std::string name) const {
    host::GuiStyle style = _skin.label;
    style.name = std::move(name);
    style.fontSize = Size(size);
    style.fontStyle = bold ? host::FontStyle::Bold : host::FontStyle::Normal;
    style.normal.textColor = color;
    style.alignment = anchor;
    // Wrapping keeps the clipping of the skin's label; only the clipping case overrides it.
    if (overflow == TextOverflow::Wrap) {
        style.wordWrap = true;
    } else {
        style.wordWrap = false;
        style.clipping = host::TextClipping::Clip;
    }
    return style;
}

host::GuiStyle StyleRecipes::Button(Rgba background, Rgba text, float size, host::TextAnchor anchor,
                                    bool bold, const ButtonShading& shading, std::string name) const {
    host::GuiStyle style = _skin.button;
    style.name = std::move(name);
    style.fontSize = Size(size);
    style.fontStyle = bold ? host::FontStyle::Bold : host::FontStyle::Normal;
    style.normal = {TextureMaker::MakeTexture(background, style.name), text};
    // Hover and pressed colours are both worked out from the plain background, not from each
    // other. The suffixes tell the textures apart: "play" gives "play.hover" and "play.active".
    style.hover = {TextureMaker::MakeTexture(Hover(background), style.name + ".hover"), text};
    style.active = {TextureMaker::MakeTexture(Pressed(background, shading), style.name + ".active"), text};
    // Has to follow the assignment of the normal state, which it copies, so focus reuses that
    // background instead of making a fourth texture.
    if (shading.focusedLikeNormal)
        style.focused = style.normal;
    style.alignment = anchor;
    style.wordWrap = true;
    style.border = {};
    // Each margin is rounded once and used for both opposite sides, so the text stays centred. At
    // scale 1.25 the default 10 and 8 become 12 (12.5 rounds to even) and 10.
    const int horizontal = Size(shading.horizontalPadding);
    const int vertical = Size(shading.verticalPadding);
    style.padding = {horizontal, horizontal, vertical, vertical};
    return style;
}

} // namespace game
