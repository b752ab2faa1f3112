// The front end's look, built in code: its hex palette, the panel, text and button styles scaled to the
// screen, and the two gradient veils laid over the backdrop.
#pragma once

#include "game/vehicle/rgba.hpp"
#include "host/gui/gui_skin.hpp"
#include "host/gui/gui_style.hpp"
#include "host/render/texture2d.hpp"

#include <memory>
#include <string_view>

namespace game {

/// Every style of the front end's pages, made for one GUI scale. Each style carries its field's name
/// (without the underscore), which the GUI's draw records show.
struct S2FrontEndStyles {
    host::GuiStyle _background;
    host::GuiStyle _panel;
    host::GuiStyle _glassPanel;
    host::GuiStyle _topBar;
    host::GuiStyle _eyebrow;
    host::GuiStyle _hero;
    host::GuiStyle _heroSub;
    host::GuiStyle _body;
    host::GuiStyle _cardNumber;
    host::GuiStyle _cardTitle;
    host::GuiStyle _cardMeta;
    host::GuiStyle _detailTitle;
    host::GuiStyle _tiny;
    host::GuiStyle _stat;
    host::GuiStyle _primary;
    host::GuiStyle _secondary;
    host::GuiStyle _quietButton;
    host::GuiStyle _levelSelected;
    host::GuiStyle _levelLocked;
    host::GuiStyle _levelCard;
    host::GuiStyle _levelCardSelected;
    host::GuiStyle _levelCardLocked;
    host::GuiStyle _route;

    /// The whole table for GUI scale `scale`, each style copied from the skin's defaults.
    static S2FrontEndStyles Build(const host::GuiSkin& skin, float scale);
    /// The style whose name is `name` ("primary", "levelCard" …); null for any other name.
    const host::GuiStyle* Find(std::string_view name) const;
};

/// The front end's GUI scale: screen height / 900, kept within 1.0 … 1.6.
float FrontEndScale(int screenHeight);
/// `value` × `scale` rounded to the nearest whole number, exact halves to the even one.
int ScaledLength(float value, float scale);

/// An "#RRGGBB" colour text as a colour with alpha 1; black for a text that is not one.
Rgba Hex(std::string_view value);
/// A 1 × 1 texture holding `color`.
std::shared_ptr<host::Texture2D> Texture(Rgba color);
/// `width` × 1 veil in `color`'s r, g, b: opaque (alpha 0.96) at the left edge, clear at the right,
/// along a smoothstep. The colour's own alpha plays no part.
std::shared_ptr<host::Texture2D> HorizontalVignette(int width, Rgba color);
/// 1 × `height` veil: alpha 0.92 in the bottom row, clear at the top, along a smoothstep.
std::shared_ptr<host::Texture2D> VerticalVignette(int height, Rgba color);

} // namespace game
