// The editor's style table, one row per style: recipe, colours, size before scaling, alignment, weight.
#include "game/build/editor/editor_styles.hpp"

#include "game/build/editor/part_icons.hpp"
#include "game/ui/style_recipes.hpp"
#include "game/ui/texture_maker.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"

#include <cmath>

namespace game {

namespace {

using host::TextAnchor;

constexpr Rgba White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Rgba Ice{0.88f, 0.95f, 1.0f, 1.0f};
// Used for the meta text and the caption of the disabled launch button; texts on the part rows and
// over the canvas take the lighter tones below instead.
constexpr Rgba Steel{0.48f, 0.67f, 0.8f, 1.0f};
// The part rows' details and the status lines sit on the selected row's blue and over the canvas: these
// lighter tones keep them at 4.5 : 1 there (the plain steel and the translucent soft cyan fall short).
constexpr Rgba PaleSteel{0.62f, 0.78f, 0.9f, 1.0f};
constexpr Rgba StatusCyan{0.36f, 0.8f, 1.0f, 1.0f};
// The danger red as text: the palette's red reads at only about 4.3 : 1 on the dark cards.
constexpr Rgba DangerText{1.0f, 0.42f, 0.42f, 1.0f};
// The fill of the step and tool buttons at rest; the slightly different tone below fills the
// utility buttons and the unselected part cards.
constexpr Rgba Slate{0.12f, 0.18f, 0.27f, 1.0f};
constexpr Rgba Deep{0.1f, 0.17f, 0.25f, 1.0f};

// The editor's buttons: pressed is 10 % darker at the hover alpha, focused looks normal.
const ButtonShading EditorButton{};

// Takes the colour by value, so the shared palette constant passed in keeps its own alpha.
Rgba WithAlpha(Rgba c, float alpha) {
    c.a = alpha;
    return c;
}

// Starts from a copy of the skin's box, so whatever is not set here stays as the skin has it. The
// border must match the 16 px passed to the texture: on a 64 px wide track it leaves 64 - 2 * 16 =
// 32 px in the middle to stretch, while the round ends keep their shape.
host::GuiStyle Switch(const host::GuiSkin& skin, int width, Rgba color, const char* name) {
    host::GuiStyle style = skin.box;
    style.name = name;
    style.normal.background = TextureMaker::MakeRoundedTexture(width, 32, 16, color, name);
    style.border = host::RectOffset::All(16);
    return style;
}

} // namespace

// The styles and the icons are handled separately: the styles are rebuilt all together or not at
// all, the icons one by one. The first style assigned stands for the whole table when asking
// whether anything has been built.
bool EditorStyles::EnsureStyles(GuiScale scale, const host::GuiSkin& skin) {
    // The comparison is with the scale of the last build, not of the last pass, so slow drift adds
    // up. Built at 1.0, a scale of 1.006 keeps the styles, and a further step to 1.012 rebuilds
    // them.
    const bool rebuild =
        topPanel.normal.background == nullptr || std::abs(styleScale - scale.Value()) >= 0.01f;
    if (rebuild) {
        // Stored together with the rebuild because Size() reads it: between builds, measurements
        // keep to the scale the fonts were made for, even if the screen's scale has moved
        // slightly.
        styleScale = scale.Value();
        const StyleRecipes r(skin, scale);
        // Fixes the overflow to clipping for the one-line texts; a style that needs wrapping has
        // to call the recipe directly.
        auto text = [&r](float size, Rgba color, TextAnchor anchor, bool bold, const char* name) {
            return r.Text(size, color, anchor, bold, TextOverflow::Clip, name);
        };
        // The fill comes first and the caption colour second. Both have the same type, so swapping
        // them still compiles.
        auto button = [&r](Rgba background, Rgba color, float size, TextAnchor anchor, bool bold,
                           const char* name) {
            return r.Button(background, color, size, anchor, bold, EditorButton, name);
        };
        constexpr TextAnchor Left = TextAnchor::MiddleLeft;
        constexpr TextAnchor Right = TextAnchor::MiddleRight;
        constexpr TextAnchor Centre = TextAnchor::MiddleCenter;
        constexpr TextAnchor Top = TextAnchor::UpperLeft;

        // This style must end up with a normal background, since the check at the top looks for
        // it; without one, every GUI pass would rebuild the table.
        topPanel = r.Panel(SciFiVisuals::Background, "topPanel");
        dockStyle = r.Panel({0.025f, 0.05f, 0.09f, 0.99f}, "dockStyle");
        onboardingStyle = r.Panel({0.07f, 0.12f, 0.2f, 0.97f}, "onboardingStyle");
        railStyle = r.Panel(WithAlpha(SciFiVisuals::Cyan, 0.8f), "railStyle");

        titleStyle = text(21, White, Left, true, "titleStyle");
        metaStyle = text(14, Steel, Right, true, "metaStyle");
        messageStyle = text(15, Ice, Left, false, "messageStyle");
        onboardingTitleStyle = text(22, Ice, Left, true, "onboardingTitleStyle");
        bodyStyle = text(14, {0.68f, 0.79f, 0.88f, 1.0f}, Left, false, "bodyStyle");
        partTitleStyle = text(15, Ice, Left, true, "partTitleStyle");
        partDataStyle = text(12, PaleSteel, Left, true, "partDataStyle");
        dangerStyle = text(13, DangerText, Left, true, "dangerStyle");
        dangerMetaStyle = text(14, DangerText, Right, true, "dangerMetaStyle");
        statusStyle = text(13, StatusCyan, Left, true, "statusStyle");
        materialStyle = text(14, {0.64f, 0.8f, 0.9f, 1.0f}, Left, true, "materialStyle");
        adviceStyle = r.Text(12, Ice, Top, false, TextOverflow::Wrap, "adviceStyle");
        // The recipe was asked to wrap, so clipping is set afterwards to cut off lines beyond the
        // box's height.
        adviceStyle.clipping = host::TextClipping::Clip;

        // The normal and done variants share size, anchor and weight, so changing state recolours
        // the button without moving its caption. The tool and part card pairs below follow the
        // same rule.
        stepStyle = button(Slate, Ice, 14, Centre, true, "stepStyle");
        stepDoneStyle = button({0.08f, 0.38f, 0.55f, 1.0f}, White, 14, Centre, true, "stepDoneStyle");
        toolStyle = button(Slate, Ice, 16, Centre, true, "toolStyle");
        toolSelectedStyle =
            button(SciFiVisuals::Cyan, SciFiVisuals::Background, 16, Centre, true, "toolSelectedStyle");
        utilityStyle = button(Deep, Ice, 14, Centre, true, "utilityStyle");
        launchStyle = button(SciFiVisuals::Orange, SciFiVisuals::Background, 18, Centre, true, "launchStyle");
        // Unlike the other pairs, this one differs in size too: 15 against 18 for the active
        // launch button.
        disabledLaunchStyle =
            button({0.09f, 0.13f, 0.19f, 1.0f}, Steel, 15, Centre, true, "disabledLaunchStyle");
        partCardStyle = button(Deep, Ice, 13, Top, true, "partCardStyle");
        partCardSelectedStyle =
            button({0.06f, 0.3f, 0.46f, 1.0f}, White, 13, Top, true, "partCardSelectedStyle");
        floatingStyle =
            button(SciFiVisuals::Cyan, SciFiVisuals::Background, 14, Centre, true, "floatingStyle");
        rewardStyle = button({0.04f, 0.25f, 0.4f, 0.96f}, White, 14, Centre, true, "rewardStyle");
        quietDrawerStyle = button({0.055f, 0.1f, 0.16f, 1.0f}, {0.66f, 0.8f, 0.9f, 1.0f}, 13, Centre, true,
                                  "quietDrawerStyle");
        dangerBadgeStyle = button(SciFiVisuals::Danger, White, 18, Centre, true, "dangerBadgeStyle");
        // Why a part cannot go here, over whatever the world shows: on a card of its own.
        dangerTagStyle = button({0.07f, 0.12f, 0.2f, 0.97f}, DangerText, 13, Centre, true, "dangerTagStyle");

        // These take the skin rather than the recipes, so their textures keep the same pixel size
        // at any scale. Both tracks are 64 px wide and differ only in colour and name.
        toggleOnStyle = Switch(skin, 64, SciFiVisuals::Cyan, "toggleOnStyle");
        toggleOffStyle = Switch(skin, 64, {0.18f, 0.25f, 0.32f, 1.0f}, "toggleOffStyle");
        // At 32 px wide, the two 16 px borders use up the whole width, leaving no middle strip.
        toggleKnobStyle = Switch(skin, 32, {0.92f, 0.97f, 1.0f, 1.0f}, "toggleKnobStyle");
    }

    // Outside the rebuild block, so a change of scale keeps the icons. Each is tested on its own,
    // and only a missing one is made.
    if (framePartIcon == nullptr)
        framePartIcon = PartIcons::CreatePartIcon(BuildTool::Frame);
    if (smallWheelPartIcon == nullptr)
        smallWheelPartIcon = PartIcons::CreatePartIcon(BuildTool::SmallWheel);
    if (largeWheelPartIcon == nullptr)
        largeWheelPartIcon = PartIcons::CreatePartIcon(BuildTool::LargeWheel);
    if (enginePartIcon == nullptr)
        enginePartIcon = PartIcons::CreatePartIcon(BuildTool::Engine);
    // Reports the styles only; a pass that made just icons returns false.
    return rebuild;
}

} // namespace game
