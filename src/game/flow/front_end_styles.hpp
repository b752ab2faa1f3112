// The front end's style table: panels, texts and buttons built in code from a small hex palette and
// scaled to the screen, the two gradient overlays, and the four painted level thumbnails.
#pragma once

#include "game/domain/rgba.hpp"
#include "game/ui/gui_scale.hpp"
#include "host/gui/gui_skin.hpp"
#include "host/render/texture2d.hpp"

#include <array>
#include <memory>
#include <string_view>

namespace game {

/// Owned by the front end's controller for the life of its scene. Named as the controller's style
/// fields, without their underscore.
struct FrontEndStyles {
    // Panels.
    host::GuiStyle background;
    host::GuiStyle panel;
    host::GuiStyle glassPanel;
    host::GuiStyle topBar;
    host::GuiStyle route;
    // Texts (they wrap).
    host::GuiStyle eyebrow;
    host::GuiStyle hero;
    host::GuiStyle heroSub;
    host::GuiStyle body;
    host::GuiStyle cardNumber;
    host::GuiStyle cardTitle;
    host::GuiStyle cardMeta;
    host::GuiStyle detailTitle;
    host::GuiStyle tiny;
    host::GuiStyle stat;
    // Buttons, always bold.
    host::GuiStyle primary;
    host::GuiStyle secondary;
    host::GuiStyle quietButton;
    host::GuiStyle levelSelected;
    host::GuiStyle levelLocked;
    host::GuiStyle levelCard;
    host::GuiStyle levelCardSelected;
    host::GuiStyle levelCardLocked;

    /// Laid over the left and the bottom part of the page.
    std::shared_ptr<host::Texture2D> leftVignette;
    std::shared_ptr<host::Texture2D> bottomVignette;
    /// Levels 1 to 4.
    std::array<std::shared_ptr<host::Texture2D>, 4> levelThumbnails;

    /// The scale the styles were last built for.
    float styleScale = 0.0f;

    /// Called first in every front-end GUI pass: builds every style anew when none exist yet or the
    /// screen height moved the scale by 0.01 or more, then makes the vignettes and thumbnails that do
    /// not exist (once). True when it built the styles. Cheap when nothing changed.
    bool EnsureStyles(float screenHeight, const host::GuiSkin& skin) {
        return EnsureStyles(GuiScale::ForScreenHeight(screenHeight), skin);
    }
    /// The same for a scale worked out from the whole screen (GuiScale::ForScreen).
    bool EnsureStyles(GuiScale scale, const host::GuiSkin& skin);

    /// `v` at the scale of the current build, rounded to the nearest integer, halves to even.
    int S(float v) const { return GuiScale(styleScale).Size(v); }

    /// An HTML colour text "#RRGGBB", alpha 1. The palette's texts are fixed; anything else that does not
    /// parse is a programming error and reads as opaque black.
    static Rgba Hex(std::string_view value);
    /// The page's colour: the background, the camera's clear colour and the vignettes' tint.
    static Rgba PageColour() { return Hex("#07111F"); }
    /// width × 1, clamped: texel 0 (left) the most opaque, alpha (1 − smoothstep(i / (width − 1))) × 0.96,
    /// in the colour's r, g and b.
    static std::shared_ptr<host::Texture2D> HorizontalVignette(int width, Rgba color);
    /// 1 × height, clamped: texel 0 (bottom) the most opaque, alpha (1 − smoothstep) × 0.92.
    static std::shared_ptr<host::Texture2D> VerticalVignette(int height, Rgba color);
};

} // namespace game
