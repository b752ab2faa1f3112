// The editor's style table: the scale and its rebuild rule at a few screen heights, the table's rows, the
// switch textures, and the part icons at texels where their pixel rules decide.
#include "game/build/editor/editor_styles.hpp"
#include "game/build/editor/part_icons.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace game {
namespace {

// Fully transparent, the value expected wherever an icon paints nothing.
constexpr Rgba Clear{0.0f, 0.0f, 0.0f, 0.0f};
// Dark and Steel are compared exactly with painted texels, so a change to these tones in the icon
// painter has to be repeated here.
constexpr Rgba Dark{0.025f, 0.035f, 0.06f, 1.0f};
constexpr Rgba Steel{0.38f, 0.45f, 0.54f, 1.0f};

// The test framework makes a new fixture for each test, so the styles start unbuilt and a test has
// to call EnsureStyles before it reads any of them.
class EditorStylesTest : public ::testing::Test {
protected:
    host::GuiSkin skin = host::GuiSkin::MakeDefault();
    EditorStyles styles;
};

TEST_F(EditorStylesTest, BuildsOnceAndAgainOnlyWhenTheHeightMovesTheScale) {
    // The return value tells whether the styles were built. The scale is the screen height over
    // 900, so at 900 the font sizes are the table's own.
    ASSERT_TRUE(styles.EnsureStyles(900, skin));
    EXPECT_EQ(styles.styleScale, 1.0f);
    EXPECT_EQ(styles.metaStyle.fontSize, 14);
    EXPECT_EQ(styles.titleStyle.fontSize, 21);
    // Both are kept from the first build, so the later checks can tell a reused texture from a new
    // one.
    const auto panelTexture = styles.topPanel.normal.background;
    const auto icon = styles.framePartIcon;
    ASSERT_NE(icon, nullptr);

    EXPECT_FALSE(styles.EnsureStyles(900, skin));
    // 908 / 900 is about 1.009, which is 0.009 from the built scale and so not enough for a
    // rebuild.
    EXPECT_FALSE(styles.EnsureStyles(908, skin)) << "a scale change under 0.01 keeps the styles";
    EXPECT_EQ(styles.topPanel.normal.background, panelTexture);

    // At 1300 the scale is about 1.444: 14 becomes 20.2 and rounds to 20, and 21 becomes 30.3 and
    // rounds to 30.
    ASSERT_TRUE(styles.EnsureStyles(1300, skin));
    EXPECT_FLOAT_EQ(styles.styleScale, 1300.0f / 900.0f);
    EXPECT_EQ(styles.metaStyle.fontSize, 20);
    EXPECT_EQ(styles.titleStyle.fontSize, 30);
    EXPECT_NE(styles.topPanel.normal.background, panelTexture) << "new textures on a rebuild";
    EXPECT_EQ(styles.framePartIcon, icon) << "icons do not depend on the scale";

    ASSERT_TRUE(styles.EnsureStyles(1125, skin)); // 1.25
    // 10 x 1.25 is 12.5 and gives 12, while 14 x 1.25 is 17.5 and gives 18. Exact halves go to the
    // even number, so plain rounding up would fail here.
    EXPECT_EQ(styles.Size(10), 12);
    EXPECT_EQ(styles.Size(14), 18);
    EXPECT_EQ(styles.toolStyle.padding, (host::RectOffset{12, 12, 10, 10}));
    // 5000 / 900 is about 5.6, so the scale stops at its upper limit of 1.6.
    EXPECT_TRUE(styles.EnsureStyles(5000, skin));
    EXPECT_EQ(styles.styleScale, 1.6f);
}

TEST_F(EditorStylesTest, TableRowsTakeTheirRecipeColoursAndAlignment) {
    // Built at scale 1, so the font size checked below is the unscaled one.
    styles.EnsureStyles(900, skin);
    // Panels: a flat background, no margins.
    EXPECT_EQ(styles.railStyle.normal.background->GetPixel(0, 0).a, host::ToByte(0.8f) / 255.0f);
    EXPECT_EQ(styles.dockStyle.padding, host::RectOffset{});
    // Texts clip.
    // Red text is the palette's red lightened to read at 4.5 : 1 on the dark cards.
    EXPECT_EQ(styles.dangerMetaStyle.normal.textColor, (host::Color{1.0f, 0.42f, 0.42f, 1.0f}));
    EXPECT_EQ(styles.dangerMetaStyle.alignment, host::TextAnchor::MiddleRight);
    EXPECT_EQ(styles.messageStyle.fontStyle, host::FontStyle::Normal);
    EXPECT_EQ(styles.messageStyle.clipping, host::TextClipping::Clip);
    EXPECT_FALSE(styles.bodyStyle.wordWrap);
    // Buttons: one text colour in every state, shaded backgrounds.
    const host::GuiStyle& launch = styles.launchStyle;
    EXPECT_EQ(launch.fontSize, 18);
    // A state left out of the style setup would keep some other text colour, so all four are
    // checked.
    for (const host::GuiStyleState* s : {&launch.normal, &launch.hover, &launch.active, &launch.focused})
        EXPECT_EQ(s->textColor, SciFiVisuals::Background);
    // Byte 0 is the red of the first texel. The pressed background is the orange at 0.9 of its
    // strength, scaled before it is turned into a byte.
    const auto bytes = launch.active.background->Pixels();
    EXPECT_EQ(bytes[0], host::ToByte(SciFiVisuals::Orange.r * 0.9f));
    // Focus has no look of its own: it shares the normal state's texture.
    EXPECT_EQ(launch.focused.background, launch.normal.background);
    EXPECT_EQ(styles.partCardStyle.alignment, host::TextAnchor::UpperLeft);
    EXPECT_TRUE(styles.partCardStyle.wordWrap);
}

TEST_F(EditorStylesTest, SwitchesAreRoundedBoxesWithSixteenPixelBorders) {
    styles.EnsureStyles(900, skin);
    // A border of 16 is half the 32 pixel height, so the rounded ends keep their shape when a
    // switch is stretched.
    for (const host::GuiStyle* s : {&styles.toggleOnStyle, &styles.toggleOffStyle, &styles.toggleKnobStyle})
        EXPECT_EQ(s->border, host::RectOffset::All(16)) << s->name;
    const host::Texture2D& on = *styles.toggleOnStyle.normal.background;
    EXPECT_EQ(on.Width(), 64);
    EXPECT_EQ(on.Height(), 32);
    // The index is (row x width + column) x 4 bytes. Row 16, column 32 is texel 1056, so its red
    // is byte 4224 and its alpha byte 4227. This is the middle of the box, where the fill is
    // solid.
    EXPECT_EQ(on.Pixels()[(16 * 64 + 32) * 4 + 0], host::ToByte(SciFiVisuals::Cyan.r));
    EXPECT_EQ(on.Pixels()[(16 * 64 + 32) * 4 + 3], 255);
    // The corner texel lies outside the rounding and must be fully transparent.
    EXPECT_EQ(on.GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(styles.toggleKnobStyle.normal.background->Width(), 32);
}

TEST(PartIconsTest, IconsAreNamedAfterTheirToolAndSquare) {
    const auto icon = PartIcons::CreatePartIcon(BuildTool::SmallWheel);
    // The name is the prefix PartIcon_ followed by the tool's name.
    EXPECT_EQ(icon->Name(), "PartIcon_SmallWheel");
    EXPECT_EQ(icon->Width(), 96);
    EXPECT_EQ(icon->Height(), 96);
    EXPECT_EQ(icon->Filter(), host::FilterMode::Bilinear);
    EXPECT_EQ(PartIcons::CreatePartIcon(BuildTool::Delete)->Name(), "PartIcon_Delete");
}

TEST(PartIconsTest, TexelsFollowThePaintingOrderAndBounds) {
    const PixelCanvas frame = PartIcons::PaintPartIcon(BuildTool::Frame);
    const PixelCanvas small = PartIcons::PaintPartIcon(BuildTool::SmallWheel);
    const PixelCanvas large = PartIcons::PaintPartIcon(BuildTool::LargeWheel);
    const PixelCanvas engine = PartIcons::PaintPartIcon(BuildTool::Engine);
    // The icon is held by reference, so the canvases above have to outlive the table.
    struct Case {
        const char* what;
        const PixelCanvas& icon;
        int x, y;
        Rgba color;
    };
    // Boxes include their low edge and exclude their high one. The small wheel has centre 48 and
    // radius 30, so column 18 is painted and column 78 is not, though both are 30 away. The engine
    // block covers columns 15 to 80 and rows 25 to 70. Where shapes overlap, the last one painted
    // shows: the frame's apex is cyan at its centre, steel at row 64 and dark at row 72, just
    // outside the steel.
    const Case cases[] = {
        {"frame: cyan dot on the apex", frame, 48, 68, SciFiVisuals::Cyan},
        {"frame: steel ring, radius 4 inclusive", frame, 48, 64, Steel},
        {"frame: row cy + 4 is outside the steel circle's box", frame, 48, 72, Dark},
        {"frame: bottom chord", frame, 48, 27, Dark},
        {"frame: inside the truss", frame, 48, 40, Clear},
        {"frame: corner", frame, 0, 0, Clear},
        {"small wheel: hub", small, 48, 48, SciFiVisuals::Cyan},
        {"small wheel: dark cap", small, 51, 48, Dark},
        {"small wheel: steel", small, 53, 48, Steel},
        {"small wheel: rim", small, 58, 48, Rgba{0.08f, 0.11f, 0.17f, 1.0f}},
        {"small wheel: tyre", small, 73, 48, Dark},
        {"small wheel: the low column at the radius", small, 18, 48, Dark},
        {"small wheel: the high column at the radius", small, 78, 48, Clear},
        {"large wheel: tyre beyond the small one", large, 83, 48, Dark},
        {"small wheel: none there", small, 83, 48, Clear},
        {"engine: block corner", engine, 15, 25, SciFiVisuals::Orange},
        {"engine: left of the block", engine, 14, 25, Clear},
        {"engine: right edge excluded", engine, 81, 50, Clear},
        {"engine: top row excluded", engine, 80, 71, Clear},
        {"engine: inner panel", engine, 21, 31, Rgba{0.72f, 0.16f, 0.025f, 1.0f}},
        {"engine: top strip", engine, 30, 66, Rgba{1.0f, 0.62f, 0.18f, 1.0f}},
        {"engine: light, low row at the radius", engine, 66, 51, SciFiVisuals::Cyan},
        {"engine: light, high row at the radius", engine, 66, 59, Rgba{0.72f, 0.16f, 0.025f, 1.0f}},
        {"engine: bolt", engine, 27, 38, Dark},
    };
    // Colours are compared exactly, so an edge texel blended with its neighbour would fail.
    for (const Case& c : cases)
        EXPECT_EQ(c.icon.At(c.x, c.y), c.color) << c.what;

    // Any tool without an icon of its own shows the engine.
    const PixelCanvas other = PartIcons::PaintPartIcon(BuildTool::View);
    // This form of std::equal takes its length from the first canvas alone, so it relies on both
    // icons having the same size.
    EXPECT_TRUE(std::equal(other.Pixels().begin(), other.Pixels().end(), engine.Pixels().begin()));
}

} // namespace
} // namespace game
