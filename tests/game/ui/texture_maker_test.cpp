// Generated textures: flat colours, the rounded box rule, and canvases turned into textures.
#include "game/ui/gui_scale.hpp"
#include "game/ui/style_recipes.hpp"
#include "game/ui/texture_maker.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

constexpr Rgba Clear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr Rgba Ink{0.1f, 0.72f, 1.0f, 1.0f};

TEST(TextureMakerTest, MakeTextureIsOneTexelOfTheColour) {
    // Four different channel values make a swapped channel order visible. The expected bytes go
    // through the same ToByte conversion, so the test does not depend on how a fraction is rounded
    // to a byte.
    const auto texture = TextureMaker::MakeTexture({0.2f, 0.4f, 0.6f, 0.8f}, "Flat");
    EXPECT_EQ(texture->Width(), 1);
    EXPECT_EQ(texture->Height(), 1);
    EXPECT_EQ(texture->Name(), "Flat");
    const auto bytes = texture->Pixels();
    EXPECT_EQ(bytes[0], host::ToByte(0.2f));
    EXPECT_EQ(bytes[3], host::ToByte(0.8f));
}

TEST(TextureMakerTest, ARoundedBoxAsHighAsTwiceItsRadiusIsAStadium) {
    // Each pixel is measured against the nearest centre, with x clamped to 16..47, and is filled
    // when the squared distance is at most 16 * 16 = 256. In y the bounds cross because the height
    // is twice the radius: rows below 16 use 16, the others 15.
    const PixelCanvas c = TextureMaker::RoundedTextureCanvas(64, 32, 16, Ink);
    struct Case {
        int x, y;
        bool filled;
    };
    // (16, 0) is 0 across and 16 down, exactly 256, so it is filled; (15, 0) adds 1 and is not.
    // (5, 5) gives 121 + 121 = 242 and is filled, (4, 4) gives 144 + 144 = 288 and is not. (0, 15)
    // gives 256 + 1 and stays clear.
    const Case cases[] = {
        {32, 0, true},  {32, 31, true},  {16, 0, true},   {15, 0, false}, // straight top and bottom
        {47, 31, true}, {48, 31, false}, {1, 15, true},   {1, 16, true},  // the half-disc ends
        {0, 15, false}, {0, 16, false},  {63, 15, false}, {62, 16, true},
        {0, 0, false},  {63, 31, false}, {5, 5, true},    {4, 4, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.At(k.x, k.y), k.filled ? Ink : Clear) << k.x << "," << k.y;

    const auto texture = TextureMaker::MakeRoundedTexture(64, 32, 16, Ink, "Switch");
    EXPECT_EQ(texture->Width(), 64);
    EXPECT_EQ(texture->Height(), 32);
    EXPECT_EQ(texture->Filter(), host::FilterMode::Bilinear);
    EXPECT_EQ(texture->GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(texture->GetPixel(32, 16).a, 1.0f);
}

TEST(TextureMakerTest, ARoundedBoxWithNoStraightPartIsStillADisc) {
    // 32 x 32 with radius 16: the clamp's bounds cross, below 16 it gives 16 and from 16 on 15.
    const PixelCanvas c = TextureMaker::RoundedTextureCanvas(32, 32, 16, Ink);
    EXPECT_EQ(c.At(16, 16), Ink);
    EXPECT_EQ(c.At(15, 15), Ink);
    // Column 0 uses centre 16 and row 16 uses centre 15, so the sum is 256 + 1 = 257, just
    // outside. One column further in it is 225 + 1 = 226, inside.
    EXPECT_EQ(c.At(0, 16), Clear);
    EXPECT_EQ(c.At(1, 16), Ink);
    EXPECT_EQ(c.At(16, 0), Clear) << "no column has dx = 0, so the rows at the radius stay empty";
    EXPECT_EQ(c.At(16, 1), Ink);
    EXPECT_EQ(c.At(3, 3), Clear);
}

// The scale is the height over 900, held between 1 and 1.6: 600 would give 0.67 and is raised to
// 1, 4000 would give 4.44 and is cut to 1.6. A height of 0 also ends at 1, so sizes never
// collapse.
TEST(GuiScaleTest, ScaleFollowsTheScreenHeightWithinItsLimits) {
    EXPECT_EQ(GuiScale::ForScreenHeight(900).Value(), 1.0f);
    EXPECT_EQ(GuiScale::ForScreenHeight(600).Value(), 1.0f);
    EXPECT_EQ(GuiScale::ForScreenHeight(1300).Value(), 1300.0f / 900.0f);
    EXPECT_EQ(GuiScale::ForScreenHeight(4000).Value(), 1.6f);
    EXPECT_EQ(GuiScale::ForScreenHeight(0).Value(), 1.0f);

    const GuiScale quarter(1.25f);
    EXPECT_EQ(quarter.Size(10), 12) << "12.5 goes to the even neighbour";
    EXPECT_EQ(quarter.Size(14), 18) << "17.5 goes to the even neighbour";
    EXPECT_EQ(quarter.Size(13), 16);
    // 14 * 1300 / 900 is 20.2, which rounds to 20.
    EXPECT_EQ(GuiScale::ForScreenHeight(1300).Size(14), 20);
}

TEST(StyleRecipesTest, ButtonStatesAreShadedFromTheBackground) {
    const Rgba c{0.5f, 0.2f, 0.0f, 0.5f};
    // Each channel, alpha included, moves a tenth of the way to 1: 0.2 becomes 0.2 + 0.8 * 0.1 =
    // 0.28, and 0 becomes 0.1.
    const Rgba hover = StyleRecipes::Hover(c);
    EXPECT_FLOAT_EQ(hover.r, 0.55f);
    EXPECT_FLOAT_EQ(hover.g, 0.28f);
    EXPECT_FLOAT_EQ(hover.b, 0.1f);
    EXPECT_FLOAT_EQ(hover.a, 0.55f);

    // The default shading darkens the colour to nine tenths, 0.5 to 0.45 and 0.2 to 0.18, while
    // alpha is raised as for hover.
    const Rgba editor = StyleRecipes::Pressed(c, ButtonShading{});
    EXPECT_FLOAT_EQ(editor.r, 0.45f);
    EXPECT_FLOAT_EQ(editor.g, 0.18f);
    EXPECT_FLOAT_EQ(editor.a, 0.55f) << "the hover alpha";

    // Here the colour factor is 0.88, so red is 0.5 * 0.88 = 0.44, and alpha is 0.5 + 0.5 * 0.12 =
    // 0.56.
    const Rgba frontEnd = StyleRecipes::Pressed(c, ButtonShading{0.88f, 0.12f, false, 14, 10});
    EXPECT_FLOAT_EQ(frontEnd.r, 0.44f);
    EXPECT_FLOAT_EQ(frontEnd.a, 0.56f) << "12 % of the way to opaque";
}

TEST(StyleRecipesTest, RecipesStartFromTheDefaultsAndScale) {
    const host::GuiSkin skin = host::GuiSkin::MakeDefault();
    // A scale of 1.25 turns the sizes used below into ties or fractions, so the expected numbers
    // also show that recipes round through GuiScale: 14 becomes 17.5 and then 18, 10 becomes 12.5
    // and then 12.
    const StyleRecipes r(skin, GuiScale(1.25f));

    const host::GuiStyle panel = r.Panel(Ink, "p");
    EXPECT_EQ(panel.padding, host::RectOffset{});
    EXPECT_EQ(panel.border, host::RectOffset{});
    EXPECT_EQ(panel.alignment, skin.box.alignment);
    ASSERT_NE(panel.normal.background, nullptr);
    // The panel needs a background of its own; sharing the skin's would show the default box
    // instead of the requested colour.
    EXPECT_NE(panel.normal.background, skin.box.normal.background);

    const host::GuiStyle clipped = r.Text(14, Ink, host::TextAnchor::MiddleRight, true, TextOverflow::Clip);
    EXPECT_EQ(clipped.fontSize, 18);
    EXPECT_EQ(clipped.fontStyle, host::FontStyle::Bold);
    EXPECT_EQ(clipped.normal.textColor, Ink);
    EXPECT_FALSE(clipped.wordWrap);
    EXPECT_EQ(clipped.clipping, host::TextClipping::Clip);
    EXPECT_TRUE(r.Text(14, Ink, host::TextAnchor::MiddleLeft, false, TextOverflow::Wrap).wordWrap);

    const host::GuiStyle button =
        r.Button(Ink, {1, 1, 1, 1}, 10, host::TextAnchor::MiddleCenter, false, ButtonShading{});
    EXPECT_EQ(button.fontSize, 12);
    EXPECT_EQ(button.padding, (host::RectOffset{12, 12, 10, 10}));
    EXPECT_TRUE(button.wordWrap);
    EXPECT_EQ(button.focused.background, button.normal.background);
    // The text colour has to be set in all four states, or the label would change colour on hover,
    // press or focus.
    for (const host::GuiStyleState* state : {&button.normal, &button.hover, &button.active, &button.focused})
        EXPECT_EQ(state->textColor, (Rgba{1, 1, 1, 1}));

    const host::GuiStyle kept = r.Button(Ink, {1, 1, 1, 1}, 10, host::TextAnchor::MiddleCenter, true,
                                         ButtonShading{0.88f, 0.12f, false, 14, 10});
    EXPECT_EQ(kept.focused.background, skin.button.focused.background) << "no focused state of its own";
    // The shading's 14 and 10 are scaled like font sizes, to 18 at the sides and 12 at the top and
    // bottom.
    EXPECT_EQ(kept.padding, (host::RectOffset{18, 18, 12, 12}));
}

} // namespace
} // namespace game
