// The front end's style table, one row per style, and its generated overlays.
#include "game/flow/front_end_styles.hpp"

#include "game/flow/level_thumbnail.hpp"
#include "game/ui/style_recipes.hpp"
#include "game/ui/texture_maker.hpp"
#include "host/math/html_color.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace game {

namespace {

using host::TextAnchor;

// Builds the front end's look on demand. EnsureStyles compares the wanted scale with the last
// built one and, when they differ enough, remakes the whole style table through StyleRecipes.
// Textures follow a separate rule: each is made when its pointer is null and then kept, because
// its pixels do not depend on the scale. The two gradient strips share Vignette, which shapes
// their fade with Smoothstep, while the public wrappers choose direction and peak opacity.
constexpr Rgba White{1.0f, 1.0f, 1.0f, 1.0f};

// The front end's buttons: pressed is 12 % darker and 12 % more opaque; focused keeps the default.
const ButtonShading FrontEndButton{0.88f, 0.12f, false, 14.0f, 10.0f};

// Eases from 0 to 1 with no slope at either end, so a fade has no visible edge; 0.25 gives
// 0.15625. Expects t within 0 to 1, which the caller's clamp ensures.
float Smoothstep(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// The strip is one texel thick because the colour changes along one axis only; drawing it
// stretches the other.
std::shared_ptr<host::Texture2D> Vignette(int texels, bool horizontal, float opacity, Rgba color) {
    // A size of zero or less still gives a valid one-texel texture.
    const int n = std::max(texels, 1);
    auto texture = std::make_shared<host::Texture2D>(horizontal ? n : 1, horizontal ? 1 : n,
                                                     horizontal ? "LeftVignette" : "BottomVignette");
    for (int i = 0; i < n; ++i) {
        // A single texel would divide by zero, so it takes t = 0, the most opaque end. For 256
        // texels, i = 51 gives t = 0.2 and, at opacity 0.96, an alpha of about 0.86.
        const float t =
            n > 1 ? std::clamp(static_cast<float>(i) / static_cast<float>(n - 1), 0.0f, 1.0f) : 0.0f;
        // The colour's own alpha is ignored; `opacity` alone sets the peak.
        const Rgba texel{color.r, color.g, color.b, (1.0f - Smoothstep(t)) * opacity};
        texture->SetPixel(horizontal ? i : 0, horizontal ? 0 : i, texel);
    }
    texture->Apply();
    return texture;
}

} // namespace

Rgba FrontEndStyles::Hex(std::string_view value) {
    const std::optional<Rgba> color = host::ParseHtmlColor(value);
    assert(color.has_value() && "the palette holds #RRGGBB texts only");
    // Reached with no colour only where asserts are compiled out; black keeps the interface
    // drawable.
    return color.value_or(Rgba{0.0f, 0.0f, 0.0f, 1.0f});
}

std::shared_ptr<host::Texture2D> FrontEndStyles::HorizontalVignette(int width, Rgba color) {
    return Vignette(width, true, 0.96f, color);
}

std::shared_ptr<host::Texture2D> FrontEndStyles::VerticalVignette(int height, Rgba color) {
    return Vignette(height, false, 0.92f, color);
}

bool FrontEndStyles::EnsureStyles(GuiScale scale, const host::GuiSkin& skin) {
    // One missing background stands for the whole table, since all styles are assigned together
    // below. The scale is compared with the last build, not the last pass, so small drifts add up:
    // built at 1.000, a scale of 1.006 keeps the styles and 1.012 rebuilds them.
    const bool rebuild =
        background.normal.background == nullptr || std::abs(styleScale - scale.Value()) >= 0.01f;
    if (rebuild) {
        // Stored with the build because S() reads it and must round at the same scale as the
        // styles.
        styleScale = scale.Value();
        const Rgba page = PageColour();
        const Rgba settings = Hex("#16253A");
        const Rgba muted = Hex("#7E94A9");
        const Rgba light = Hex("#F2F7FB");
        const Rgba cyan = Hex("#32B6FF");
        const Rgba orange = Hex("#FF7417");

        // The recipes receive the scale here, so the sizes in the table below are unscaled design
        // sizes.
        const StyleRecipes r(skin, scale);
        constexpr TextAnchor Left = TextAnchor::MiddleLeft;
        constexpr TextAnchor Right = TextAnchor::MiddleRight;
        constexpr TextAnchor Centre = TextAnchor::MiddleCenter;
        auto text = [&r](float size, Rgba color, bool bold, TextAnchor align, const char* name) {
            return r.Text(size, color, align, bold, TextOverflow::Wrap, name);
        };
        auto button = [&r](Rgba bg, Rgba color, float size, TextAnchor align, const char* name) {
            return r.Button(bg, color, size, align, true, FrontEndButton, name);
        };

        background = r.Panel(page, "background");
        panel = r.Panel(settings, "panel");
        glassPanel = r.Panel({0.025f, 0.065f, 0.12f, 0.88f}, "glassPanel");
        topBar = r.Panel({0.015f, 0.035f, 0.065f, 0.78f}, "topBar");
        route = r.Panel(cyan, "route");

        eyebrow = text(13, cyan, true, Left, "eyebrow");
        hero = text(72, light, true, Left, "hero");
        heroSub = text(25, light, true, Left, "heroSub");
        body = text(17, {0.78f, 0.86f, 0.92f, 1.0f}, false, Left, "body");
        cardNumber = text(28, cyan, true, Left, "cardNumber");
        cardTitle = text(18, light, true, Left, "cardTitle");
        cardMeta = text(13, {0.68f, 0.79f, 0.87f, 1.0f}, false, Left, "cardMeta");
        detailTitle = text(28, light, true, Left, "detailTitle");
        tiny = text(14, muted, true, Left, "tiny");
        stat = text(13, {0.62f, 0.76f, 0.86f, 1.0f}, true, Right, "stat");

        primary = button(orange, page, 18, Centre, "primary");
        secondary = button({0.08f, 0.25f, 0.39f, 0.96f}, light, 16, Centre, "secondary");
        quietButton =
            button({0.04f, 0.09f, 0.15f, 0.92f}, {0.72f, 0.82f, 0.9f, 1.0f}, 15, Centre, "quietButton");
        levelSelected = button({0.12f, 0.28f, 0.52f, 1.0f}, White, 14, Centre, "levelSelected");
        // Darker than the grey a locked box first had, so its muted text still reads at 4.5 : 1.
        levelLocked = button({0.11f, 0.13f, 0.16f, 1.0f}, muted, 14, Centre, "levelLocked");
        levelCard = button({0.045f, 0.095f, 0.15f, 0.96f}, light, 14, Centre, "levelCard");
        levelCardSelected = button({0.07f, 0.2f, 0.31f, 0.98f}, light, 14, Centre, "levelCardSelected");
        levelCardLocked = button({0.045f, 0.06f, 0.08f, 0.96f}, muted, 14, Centre, "levelCardLocked");
    }

    // Outside the rebuild branch, so a resize keeps the existing textures.
    if (leftVignette == nullptr)
        leftVignette = HorizontalVignette(256, PageColour());
    if (bottomVignette == nullptr)
        bottomVignette = VerticalVignette(128, PageColour());
    // Index 0 holds level 1, the same offset the level cards use.
    for (std::size_t i = 0; i < levelThumbnails.size(); ++i)
        if (levelThumbnails[i] == nullptr)
            levelThumbnails[i] = LevelThumbnail::CreateLevelThumbnail(static_cast<std::int32_t>(i) + 1);
    return rebuild;
}

} // namespace game
