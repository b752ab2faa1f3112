// The looks of course pieces, the workshop backdrop and the goal pylon.
#include "game/vehicle/sci_fi_visuals.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

namespace {

// Assembles course pieces, the workshop wall and the goal pylon from flat tinted rectangles. Each
// builder makes an unscaled root and hangs its rectangles below it, measured from the root's
// centre, or from the foot in the pylon's case. Large areas are fractions of the given size, while
// thin lines have a fixed or clamped width in metres, so they neither vanish on small pieces nor
// swell on big ones. Rectangles overlap, and the offsets added to the order settle which covers
// which.
constexpr Rgba Shadow{0.025f, 0.04f, 0.07f, 1.0f};

// The number becomes a string first, so the plus joins text instead of moving the prefix pointer.
// Negative numbers keep their sign, as in GridV_-4.
std::string Indexed(const char* prefix, int k) {
    return prefix + std::to_string(k);
}

// Works on a copy, so the palette colour passed in keeps its own alpha.
Rgba WithAlpha(Rgba color, float alpha) {
    color.a = alpha;
    return color;
}

/// Panels per deck: one per 3.5 m started, at least one and at most 18.
int PanelCount(float width) {
    // A width of 7 m gives 2 panels and 7.1 m gives 3; above 59.5 m the count stays at 18.
    const float n = std::ceil(width / 3.5f);
    // Converting an infinite or NaN float to int is undefined, so such widths leave here with one
    // panel.
    if (!std::isfinite(n))
        return 1;
    // Clamping comes before the cast, so a huge width cannot overflow the int. A zero or negative
    // width ends up as 1, which keeps the later division by the panel count valid.
    return static_cast<int>(std::clamp(n, 1.0f, 18.0f));
}

} // namespace

host::GameObject& SciFiVisuals::CreatePlatformVisual(host::GameObject& parent, std::string name, Vec2 size,
                                                     Rgba body, bool hazard, int order) {
    const float w = size.x;
    const float h = size.y;
    host::GameObject& root = CreateRoot(parent, std::move(name), {0.0f, 0.0f}, 0.0f);

    // The comparison is strict: a piece 1 m wide and 1.25 m high is still a deck, and a slightly
    // higher one becomes a pillar.
    if (h > 1.25f * w) {
        // Tall pieces are drawn as an energy pillar; they never take the body colour or hazard marks.
        AddRect(root, "OuterHousing", {0.0f, 0.0f}, {w, h}, 0.0f, {0.025f, 0.04f, 0.075f, 1.0f}, order);
        AddRect(root, "Inset", {0.0f, 0.0f}, {0.58f * w, 0.78f * h}, 0.0f, {0.08f, 0.12f, 0.18f, 1.0f},
                order + 1);
        AddRect(root, "EnergyCore", {0.0f, 0.0f}, {0.13f * w, 0.62f * h}, 0.0f, Cyan, order + 2);
        AddRect(root, "CoreGlow", {0.0f, 0.0f}, {0.28f * w, 0.64f * h}, 0.0f, CyanGlow, order + 1);
        AddRect(root, "TopCap", {0.0f, 0.44f * h}, {0.84f * w, 0.08f * h}, 0.0f, PlatformBevel, order + 3);
        AddRect(root, "BaseCap", {0.0f, -0.44f * h}, {0.92f * w, 0.1f * h}, 0.0f, PlatformFace, order + 3);
        return root;
    }

    // The body is the lowest layer and the only part in the caller's colour; it shows where the
    // face and trim leave it uncovered.
    AddRect(root, "Body", {0.0f, 0.0f}, {w, h}, 0.0f, body, order);
    AddRect(root, "LowerShadow", {0.0f, -0.38f * h}, {0.98f * w, 0.24f * h}, 0.0f, Shadow, order + 1);
    AddRect(root, "Face", {0.0f, -0.06f * h}, {0.97f * w, 0.7f * h}, 0.0f, PlatformFace, order + 1);
    // The shadow and the bevel above it follow the height only within limits. At h = 0.5 they are
    // 0.075 and 0.05 m thick; at h = 1 the shadow is held at 0.13 m.
    AddRect(root, "TopShadow", {0.0f, 0.34f * h}, {0.985f * w, std::clamp(0.15f * h, 0.045f, 0.13f)}, 0.0f,
            Shadow, order + 2);
    AddRect(root, "TopBevel", {0.0f, 0.43f * h}, {0.97f * w, std::clamp(0.1f * h, 0.035f, 0.1f)}, 0.0f,
            PlatformBevel, order + 3);

    // With w = 10 there are 3 panels, so seams stand at about -1.67 and 1.67 m. A single panel has
    // no seam, because the loop starts at 1 and stops before n.
    const int n = PanelCount(w);
    const float nf = static_cast<float>(n);
    for (int k = 1; k < n; ++k)
        AddRect(root, Indexed("PanelSeam_", k), {w * static_cast<float>(k) / nf - w * 0.5f, -0.05f * h},
                {0.028f, 0.62f * h}, 0.0f, {0.025f, 0.04f, 0.07f, 0.9f}, order + 3);

    // Lights sit in every other panel, and only over the first twelve so long decks stay calm.
    const float cell = w / nf;
    // For w = 10 the cell is 3.33 m and panels 0 and 2 are lit, at about -3.33 and 3.33 m. At 18
    // panels the last light is in panel 10.
    const int lightLimit = std::min(n, 12);
    for (int k = 0; k < lightLimit; k += 2) {
        const Vec2 centre{(static_cast<float>(k) + 0.5f) * cell - w * 0.5f, -0.2f * h};
        AddRect(root, Indexed("PanelLightGlow_", k), centre, {cell * 0.48f, 0.095f}, 0.0f, CyanGlow,
                order + 3);
        AddRect(root, Indexed("PanelLight_", k), centre, {cell * 0.38f, 0.032f}, 0.0f, CyanSoft, order + 4);
    }

    if (hazard) {
        AddRect(root, "HazardBand", {0.0f, 0.2f * h}, {0.86f * w, std::clamp(0.16f * h, 0.04f, 0.13f)}, 0.0f,
                Orange, order + 3);
        // Stripes are a little thinner than the band behind them and are spaced by 0.18 w. For w =
        // 10 they sit at -3.6, -1.8, 0, 1.8 and 3.6 m, inside a band that ends at 4.3 m either
        // side.
        const Vec2 stripe{std::clamp(0.055f * w, 0.05f, 0.18f), std::clamp(0.13f * h, 0.03f, 0.1f)};
        for (int k = -2; k <= 2; ++k)
            AddRect(root, Indexed("HazardStripe_", k), {0.18f * w * static_cast<float>(k), 0.2f * h}, stripe,
                    -28.0f, {0.12f, 0.08f, 0.07f, 0.92f}, order + 4);
    }
    return root;
}

host::GameObject& SciFiVisuals::CreateWorkshopBackdrop(host::GameObject& parent, Vec2 center, Vec2 size,
                                                       int order) {
    const float w = size.x;
    const float h = size.y;
    // The grid is nearly transparent, so the lines only brighten the panels they cross.
    const Rgba grid = WithAlpha(Cyan, 0.045f);
    host::GameObject& root = CreateRoot(parent, "Workshop Backdrop", center, 0.0f);
    AddRect(root, "Panel", {0.0f, 0.0f}, {w, h}, 0.0f, BackdropPanel, order);
    AddRect(root, "PanelInset", {0.0f, -0.03f * h}, {0.97f * w, 0.9f * h}, 0.0f, BackdropPanelAlt, order + 1);
    AddRect(root, "TopRail", {0.0f, 0.46f * h}, {0.96f * w, 0.055f}, 0.0f, CyanSoft, order + 2);
    AddRect(root, "BottomRail", {0.0f, -0.46f * h}, {0.96f * w, 0.045f}, 0.0f, CyanSoft, order + 2);
    // Running from -4 to 4 keeps the grid symmetric about the centre. The outermost upright lines
    // stand at 0.38 w and the outermost level ones at 0.28 h, inside the inset.
    for (int k = -4; k <= 4; ++k)
        AddRect(root, Indexed("GridV_", k), {w * static_cast<float>(k) * 0.095f, 0.0f}, {0.018f, 0.82f * h},
                0.0f, grid, order + 2);
    for (int k = -2; k <= 2; ++k)
        AddRect(root, Indexed("GridH_", k), {0.0f, h * static_cast<float>(k) * 0.14f}, {0.9f * w, 0.018f},
                0.0f, grid, order + 2);
    AddRect(root, "DiagnosticPanel", {-0.36f * w, 0.22f * h}, {0.16f * w, 0.22f * h}, 0.0f,
            {0.02f, 0.05f, 0.09f, 0.68f}, order + 3);
    AddRect(root, "DiagnosticGlow", {-0.36f * w, 0.22f * h}, {0.11f * w, 0.025f}, 0.0f, CyanSoft, order + 4);
    AddRect(root, "WarningPanel", {0.36f * w, -0.23f * h}, {0.13f * w, 0.18f * h}, 0.0f,
            {0.16f, 0.055f, 0.035f, 0.72f}, order + 3);
    AddRect(root, "WarningGlow", {0.36f * w, -0.23f * h}, {0.09f * w, 0.025f}, 0.0f, Orange, order + 4);
    return root;
}

// The position is the foot of the post: glow and post are centred at half the height, so they
// start at the root. Only the height scales; widths are fixed. The glow takes order - 2, so the
// pylon also uses layers below its order.
host::GameObject& SciFiVisuals::CreateNeonPylon(host::GameObject& parent, std::string name, Vec2 position,
                                                float height, Rgba accent, int order) {
    const float hh = height;
    host::GameObject& root = CreateRoot(parent, std::move(name), position, 0.0f);
    AddRect(root, "Glow", {0.0f, 0.5f * hh}, {0.18f, hh}, 0.0f, WithAlpha(accent, 0.12f), order - 2);
    AddRect(root, "Post", {0.0f, 0.5f * hh}, {0.055f, hh}, 0.0f, accent, order);
    AddRect(root, "Cap", {0.0f, hh}, {0.22f, 0.07f}, 0.0f, accent, order + 1);
    AddRect(root, "Base", {0.0f, 0.0f}, {0.34f, 0.08f}, 0.0f, PlatformBevel, order + 1);
    return root;
}

} // namespace game
