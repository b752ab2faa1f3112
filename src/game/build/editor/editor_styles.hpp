// The editor's style table: every panel, text, button and switch style of its HUD, drawer and cards, built
// in code from flat colours and scaled to the screen, and the four painted part icons of the drawer.
#pragma once

#include "game/ui/gui_scale.hpp"
#include "host/gui/gui_skin.hpp"
#include "host/render/texture2d.hpp"

#include <memory>

namespace game {

/// Owned by the editor's controller for the life of its scene. Named as the controller's style fields,
/// without their underscore.
struct EditorStyles {
    // Panels.
    host::GuiStyle topPanel;
    host::GuiStyle dockStyle;
    host::GuiStyle onboardingStyle;
    host::GuiStyle railStyle;
    // Texts (they clip what does not fit).
    host::GuiStyle titleStyle;
    host::GuiStyle metaStyle;
    host::GuiStyle messageStyle;
    host::GuiStyle onboardingTitleStyle;
    host::GuiStyle bodyStyle;
    host::GuiStyle partTitleStyle;
    host::GuiStyle partDataStyle;
    host::GuiStyle dangerStyle;
    host::GuiStyle dangerTagStyle; // the part ghost's reason, floating over the world
    host::GuiStyle dangerMetaStyle;
    host::GuiStyle statusStyle;
    host::GuiStyle materialStyle;
    /// The drawer's advice text: it wraps, and clips what still does not fit.
    host::GuiStyle adviceStyle;
    // Buttons; they also serve as boxes and labels, which show only their normal state.
    host::GuiStyle stepStyle;
    host::GuiStyle stepDoneStyle;
    host::GuiStyle toolStyle;
    host::GuiStyle toolSelectedStyle;
    host::GuiStyle utilityStyle;
    host::GuiStyle launchStyle;
    host::GuiStyle disabledLaunchStyle;
    host::GuiStyle partCardStyle;
    host::GuiStyle partCardSelectedStyle;
    host::GuiStyle floatingStyle;
    host::GuiStyle rewardStyle;
    host::GuiStyle quietDrawerStyle;
    host::GuiStyle dangerBadgeStyle;
    // The straight-beam assist switch: rounded boxes with 16 px borders, so their ends stay round when
    // stretched.
    host::GuiStyle toggleOnStyle;
    host::GuiStyle toggleOffStyle;
    host::GuiStyle toggleKnobStyle;

    std::shared_ptr<host::Texture2D> framePartIcon;
    std::shared_ptr<host::Texture2D> smallWheelPartIcon;
    std::shared_ptr<host::Texture2D> largeWheelPartIcon;
    std::shared_ptr<host::Texture2D> enginePartIcon;

    /// The scale the styles were last built for.
    float styleScale = 0.0f;

    /// Called first in every GUI pass: builds every style anew (new textures) when none exist yet or the
    /// screen height moved the scale by 0.01 or more, then makes the part icons that do not exist (once;
    /// they do not depend on the scale). True when it built the styles. Cheap when nothing changed.
    bool EnsureStyles(float screenHeight, const host::GuiSkin& skin) {
        return EnsureStyles(GuiScale::ForScreenHeight(screenHeight), skin);
    }
    /// The same for a scale worked out from the whole screen (GuiScale::ForScreen).
    bool EnsureStyles(GuiScale scale, const host::GuiSkin& skin);

    /// `value` at the scale of the current build, rounded to the nearest integer, halves to even.
    int Size(float value) const { return GuiScale(styleScale).Size(value); }
};

} // namespace game
