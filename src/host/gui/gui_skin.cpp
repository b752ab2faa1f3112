// The default box, label and button styles and the textures behind them.
#include "host/gui/gui_skin.hpp"

namespace host {

namespace {

// Makes a one-texel texture, enough for a plain fill because every point of the control samples
// the same colour. Apply comes after the pixel is written.
std::shared_ptr<Texture2D> Flat(Color color, const char* name) {
    auto texture = std::make_shared<Texture2D>(1, 1, name);
    texture->SetPixel(0, 0, color);
    texture->Apply();
    return texture;
}

} // namespace

// Font size, wrap, clipping and border keep their GuiStyle defaults, so size 0 falls back to the
// skin's default.
GuiSkin GuiSkin::MakeDefault() {
    GuiSkin skin;
    const Color text{0.9f, 0.9f, 0.9f, 1.0f};

    skin.box.name = "box";
    skin.box.normal = {Flat({0.1f, 0.1f, 0.12f, 0.8f}, "GuiBox"), text};
    // The copied states share one texture through the shared pointer.
    skin.box.hover = skin.box.normal;
    skin.box.active = skin.box.normal;
    skin.box.focused = skin.box.normal;
    skin.box.alignment = TextAnchor::UpperCenter;
    skin.box.padding = RectOffset::All(4);

    skin.label.name = "label";
    // Only the text colour is set, leaving the background null; without this each state would keep
    // the pure white default.
    skin.label.normal.textColor = text;
    skin.label.hover.textColor = text;
    skin.label.active.textColor = text;
    skin.label.focused.textColor = text;
    skin.label.alignment = TextAnchor::UpperLeft;
    // The order is left, right, top, bottom.
    skin.label.padding = {2, 2, 1, 2};

    skin.button.name = "button";
    skin.button.normal = {Flat({0.25f, 0.26f, 0.29f, 1.0f}, "GuiButton"), text};
    skin.button.hover = {Flat({0.33f, 0.34f, 0.38f, 1.0f}, "GuiButtonHover"), {1.0f, 1.0f, 1.0f, 1.0f}};
    skin.button.active = {Flat({0.17f, 0.18f, 0.2f, 1.0f}, "GuiButtonActive"), {1.0f, 1.0f, 1.0f, 1.0f}};
    // Copied after normal is filled in, or it would stay empty.
    skin.button.focused = skin.button.normal;
    skin.button.alignment = TextAnchor::MiddleCenter;
    skin.button.padding = {6, 6, 3, 3};

    skin.none.name = "none";
    skin.none.normal.textColor = text;
    skin.none.hover.textColor = text;
    skin.none.active.textColor = text;
    skin.none.focused.textColor = text;
    return skin;
}

} // namespace host
