// The carry-over card: when a level opens with the previous level's design, it covers the whole safe area
// and asks whether to keep that design or start empty.
#include "game/build/editor/design_session.hpp"
#include "game/build/editor/editor_hud.hpp"
#include "game/build/editor/editor_styles.hpp"
#include "game/build/editor/inheritance_choice.hpp"
#include "game/flow/s2_level_definition.hpp"
#include "host/gui/gui.hpp"

namespace game {

void EditorHud::DrawInheritancePrompt(Rect safe, float top, float scale) {
    host::Gui& gui = _gui;
    const float s = scale;
    // A blocking backdrop over everything drawn before it: only the card's two buttons take a press.
    gui.Box({safe.x, top, safe.width, safe.height}, _view.styles.topPanel);
    const float x0 = safe.x + safe.width / 2.0f - 310.0f * s;
    const float y0 = top + safe.height / 2.0f - 150.0f * s;
    gui.Box({x0, y0, 620.0f * s, 300.0f * s}, _view.styles.onboardingStyle);
    gui.Label({x0 + 34.0f * s, y0 + 28.0f * s, 552.0f * s, 42.0f * s}, InheritanceChoice::Title,
              _view.styles.onboardingTitleStyle);
    // The body has room for two lines and the longer texts need them: it wraps rather than losing its end.
    host::GuiStyle body = _view.styles.bodyStyle;
    body.wordWrap = true;
    body.name = "bodyStyle.wrap";
    gui.Label({x0 + 34.0f * s, y0 + 82.0f * s, 552.0f * s, 58.0f * s},
              InheritanceChoice::BodyText(_view.level.id), body);
    if (gui.Button({x0 + 34.0f * s, y0 + 212.0f * s, 250.0f * s, 54.0f * s}, InheritanceChoice::KeepButton,
                   _view.styles.launchStyle))
        _press.Set(EditorCommand::KeepInheritedBlueprint);
    if (gui.Button({x0 + 304.0f * s, y0 + 212.0f * s, 250.0f * s, 54.0f * s}, InheritanceChoice::ClearButton,
                   _view.styles.utilityStyle))
        _press.Set(EditorCommand::ClearInheritedBlueprint);
    // "← 选关" still works while the choice waits (leaving keeps the carried design): drawn again over
    // the backdrop, the same button in the same place.
    if (gui.Button({safe.x + 18.0f * s, top + 12.0f * s, 124.0f * s, 48.0f * s}, "← 选关",
                   _view.styles.utilityStyle))
        _press.Set(EditorCommand::ReturnToLevels);
}

} // namespace game
