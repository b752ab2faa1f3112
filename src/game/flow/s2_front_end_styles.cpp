// The front end's style table from its recipes, and the flat and gradient textures behind it.
#include "game/flow/s2_front_end_styles.hpp"

#include "host/math/html_color.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace game {

namespace {

using host::TextAnchor;

// Turns a skin and a GUI scale into a complete table of styles. Build parses the palette, then has
// Recipes copy the skin's box, label or button and override colours, sizes and spacing, with
// ScaledLength making whole pixels of the lengths and Texture supplying flat backgrounds. The
// styles hold their textures through shared pointers, so the returned table keeps them alive by
// itself. The two veils are made separately, as one-pixel-thick gradients from a common routine.
const Rgba White{1.0f, 1.0f, 1.0f, 1.0f};

// The texts are parsed whenever a Palette is constructed, once per Build. A mistyped colour raises
// no error but comes out black through Hex.
struct Palette {
    Rgba page = Hex("#07111F");
    Rgba settingsPanel = Hex("#16253A");
    Rgba muted = Hex("#7E94A9");
    Rgba light = Hex("#F2F7FB");
    Rgba cyan = Hex("#32B6FF");
    Rgba orange = Hex("#FF7417");
};

host::GuiStyleState State(std::shared_ptr<host::Texture2D> background, Rgba text) {
    return {std::move(background), text};
}

/// The recipes share one scale and one skin; each style is named after its field.
class Recipes {
public:
    // Only a reference to the skin is kept, so the skin must outlive this object; Build satisfies
    // that by using it as a local.
    Recipes(const host::GuiSkin& skin, float scale) : _skin(skin), _scale(scale) {}

    host::GuiStyle Panel(const char* name, Rgba c) const {
        host::GuiStyle style = _skin.box;
        style.name = name;
        style.normal.background = Texture(c);
        // A flat one-pixel texture has no edges to preserve when stretched, so the skin's border
        // is cleared, and the padding goes with it. Only the normal state gets the new texture;
        // the other states stay as the skin has them.
        style.border = {};
        style.padding = {};
        return style;
    }

    // Front-end texts wrap rather than clip: the long Chinese lines stay readable on narrow cards.
    host::GuiStyle Text(const char* name, float size, Rgba color, bool bold, TextAnchor align) const {
        host::GuiStyle style = _skin.label;
        style.name = name;
        style.fontSize = ScaledLength(size, _scale);
        style.fontStyle = bold ? host::FontStyle::Bold : host::FontStyle::Normal;
        // All four states get the same colour so that a label does not change its tint under the
        // pointer or when it takes the focus.
        style.normal.textColor = color;
        style.hover.textColor = color;
        style.active.textColor = color;
        style.focused.textColor = color;
        style.alignment = align;
        style.wordWrap = true;
        style.clipping = host::TextClipping::Overflow;
        return style;
    }

    host::GuiStyle Button(const char* name, Rgba bg, Rgba text, float size, TextAnchor align) const {
        host::GuiStyle style = _skin.button;
        style.name = name;
        style.fontSize = ScaledLength(size, _scale);
        style.fontStyle = host::FontStyle::Bold;
        // Hovering moves every channel a tenth of the way to 1, which brightens without
        // overshooting: 0.08 becomes 0.172, and 1 stays 1.
        const Rgba hover{bg.r + (1.0f - bg.r) * 0.1f, bg.g + (1.0f - bg.g) * 0.1f,
                         bg.b + (1.0f - bg.b) * 0.1f, bg.a + (1.0f - bg.a) * 0.1f};
        // Pressing darkens the colour by 12 % but moves alpha 12 % towards 1, so a translucent
        // button grows more solid: an alpha of 0.96 becomes 0.9648.
        const Rgba active{bg.r * 0.88f, bg.g * 0.88f, bg.b * 0.88f, bg.a + (1.0f - bg.a) * 0.12f};
        style.normal = State(Texture(bg), text);
        style.hover = State(Texture(hover), text);
        style.active = State(Texture(active), text);
        // The focused state stays the skin's: this GUI never shows it.
        style.focused.textColor = text;
        style.alignment = align;
        style.wordWrap = true;
        style.border = {};
        // Margins are rounded separately: at scale 1.25 the sides are 17.5 and become 18, while
        // the ends are 12.5 and become 12.
        const int sideMargin = ScaledLength(14, _scale);
        const int endMargin = ScaledLength(10, _scale);
        style.padding = {sideMargin, sideMargin, endMargin, endMargin};
        return style;
    }

private:
    const host::GuiSkin& _skin;
    float _scale;
};

// Writes a single line of pixels along the longer side, so one of the two dimensions has to be 1.
// Alpha falls from peakAlpha at index 0 to zero at the last index; only the alpha varies, the
// colour stays constant.
std::shared_ptr<host::Texture2D> Vignette(int width, int height, Rgba color, float peakAlpha,
                                          const char* name) {
    auto texture = std::make_shared<host::Texture2D>(width, height, name);
    texture->SetFilter(host::FilterMode::Bilinear);
    const int n = std::max(width, height);
    for (int i = 0; i < n; ++i) {
        // A single-pixel veil would divide by zero, so it takes t = 0 and gets the full peak
        // alpha.
        const float t =
            n > 1 ? std::clamp(static_cast<float>(i) / static_cast<float>(n - 1), 0.0f, 1.0f) : 0.0f;
        // Smoothstep flattens the ramp at both ends so that no hard edge shows. With five pixels,
        // the second has t = 0.25 and u = 0.15625, so a peak of 0.96 gives an alpha of 0.81 there.
        const float u = t * t * (3.0f - 2.0f * t);
        const Rgba texel{color.r, color.g, color.b, (1.0f - u) * peakAlpha};
        if (width >= height)
            texture->SetPixel(i, 0, texel);
        else
            texture->SetPixel(0, i, texel);
    }
    texture->Apply();
    return texture;
}

} // namespace

float FrontEndScale(int screenHeight) {
    // A height of 1080 gives 1.2; 720 would give 0.8 and is raised to 1; from 1440 upwards the
    // result stays at 1.6.
    return std::clamp(static_cast<float>(screenHeight) / 900.0f, 1.0f, 1.6f);
}

// Floor keeps the fraction between 0 and 1 for negative values too, so the same comparisons serve
// both signs.
int ScaledLength(float value, float scale) {
    const float scaled = value * scale;
    const float down = std::floor(scaled);
    const float fraction = scaled - down;
    if (fraction > 0.5f)
        return static_cast<int>(down) + 1;
    if (fraction < 0.5f)
        return static_cast<int>(down);
    // Reached only on an exact half, where the even neighbour wins: 15 × 1.5 = 22.5 gives 22, and
    // 13 × 1.5 = 19.5 gives 20.
    const int whole = static_cast<int>(down);
    return whole % 2 == 0 ? whole : whole + 1;
}

Rgba Hex(std::string_view value) {
    const std::optional<host::Color> parsed = host::ParseHtmlColor(value);
    // The length test also turns away colour texts of other lengths that the parser may accept,
    // such as one with alpha digits. The parse result is checked first, so it is read only when it
    // exists.
    if (!parsed || value.size() != 7)
        return {0.0f, 0.0f, 0.0f, 1.0f};
    return {parsed->r, parsed->g, parsed->b, 1.0f};
}

// Makes a new texture at every call, with no sharing between equal colours.
std::shared_ptr<host::Texture2D> Texture(Rgba color) {
    auto texture = std::make_shared<host::Texture2D>(1, 1, "S2Flat");
    texture->SetPixel(0, 0, color);
    texture->Apply();
    return texture;
}

std::shared_ptr<host::Texture2D> HorizontalVignette(int width, Rgba color) {
    // Raising the width to at least 1 keeps the texture valid for a zero or negative size and
    // makes Vignette take its horizontal branch.
    return Vignette(std::max(width, 1), 1, color, 0.96f, "LeftVignette");
}

std::shared_ptr<host::Texture2D> VerticalVignette(int height, Rgba color) {
    return Vignette(1, std::max(height, 1), color, 0.92f, "BottomVignette");
}

// Each call creates 29 textures, one for each of the five panels and three for each of the eight
// buttons, so the result is meant to be kept, not rebuilt for every draw. Sizes are given for
// scale 1: the hero's 72 becomes 115 at scale 1.6.
S2FrontEndStyles S2FrontEndStyles::Build(const host::GuiSkin& skin, float scale) {
    const Palette p;
    const Recipes r(skin, scale);
    constexpr TextAnchor Left = TextAnchor::MiddleLeft;
    constexpr TextAnchor Right = TextAnchor::MiddleRight;
    constexpr TextAnchor Centre = TextAnchor::MiddleCenter;

    S2FrontEndStyles s;
    s._background = r.Panel("background", p.page);
    s._panel = r.Panel("panel", p.settingsPanel);
    s._glassPanel = r.Panel("glassPanel", {0.025f, 0.065f, 0.12f, 0.88f});
    s._topBar = r.Panel("topBar", {0.015f, 0.035f, 0.065f, 0.78f});
    s._route = r.Panel("route", p.cyan);

    s._eyebrow = r.Text("eyebrow", 13, p.cyan, true, Left);
    s._hero = r.Text("hero", 72, p.light, true, Left);
    s._heroSub = r.Text("heroSub", 25, p.light, true, Left);
    s._body = r.Text("body", 17, {0.78f, 0.86f, 0.92f, 1.0f}, false, Left);
    s._cardNumber = r.Text("cardNumber", 28, p.cyan, true, Left);
    s._cardTitle = r.Text("cardTitle", 18, p.light, true, Left);
    s._cardMeta = r.Text("cardMeta", 13, {0.68f, 0.79f, 0.87f, 1.0f}, false, Left);
    s._detailTitle = r.Text("detailTitle", 28, p.light, true, Left);
    s._tiny = r.Text("tiny", 14, p.muted, true, Left);
    s._stat = r.Text("stat", 13, {0.62f, 0.76f, 0.86f, 1.0f}, true, Right);

    s._primary = r.Button("primary", p.orange, p.page, 18, Centre);
    s._secondary = r.Button("secondary", {0.08f, 0.25f, 0.39f, 0.96f}, p.light, 16, Centre);
    s._quietButton =
        r.Button("quietButton", {0.04f, 0.09f, 0.15f, 0.92f}, {0.72f, 0.82f, 0.9f, 1.0f}, 15, Centre);
    s._levelSelected = r.Button("levelSelected", {0.12f, 0.28f, 0.52f, 1.0f}, White, 14, Centre);
    s._levelLocked = r.Button("levelLocked", {0.17f, 0.2f, 0.23f, 1.0f}, p.muted, 14, Centre);
    s._levelCard = r.Button("levelCard", {0.045f, 0.095f, 0.15f, 0.96f}, p.light, 14, Centre);
    s._levelCardSelected = r.Button("levelCardSelected", {0.07f, 0.2f, 0.31f, 0.98f}, p.light, 14, Centre);
    s._levelCardLocked = r.Button("levelCardLocked", {0.045f, 0.06f, 0.08f, 0.96f}, p.muted, 14, Centre);
    return s;
}

// Compares names one by one over a handwritten list, so a new field must be added here as well as
// in Build or it will not be found. The pointer leads into this table and is valid only as long as
// the table is.
const host::GuiStyle* S2FrontEndStyles::Find(std::string_view name) const {
    for (const host::GuiStyle* style :
         {&_background,  &_panel,     &_glassPanel,        &_topBar,          &_eyebrow,     &_hero,
          &_heroSub,     &_body,      &_cardNumber,        &_cardTitle,       &_cardMeta,    &_detailTitle,
          &_tiny,        &_stat,      &_primary,           &_secondary,       &_quietButton, &_levelSelected,
          &_levelLocked, &_levelCard, &_levelCardSelected, &_levelCardLocked, &_route})
        if (style->name == name)
            return style;
    return nullptr;
}

} // namespace game
