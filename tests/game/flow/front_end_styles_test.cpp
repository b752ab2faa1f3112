// The front end's style table and its generated textures: the rebuild rule, the recipes' differences from
// the editor's, the vignettes' ends and the level thumbnails at texels where their pixel rules decide.
#include "game/flow/front_end_styles.hpp"
#include "game/flow/level_thumbnail.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace game {
namespace {

Rgba Hex(const char* text) {
    return FrontEndStyles::Hex(text);
}

class FrontEndStylesTest : public ::testing::Test {
protected:
    host::GuiSkin skin = host::GuiSkin::MakeDefault();
    FrontEndStyles styles;
};

TEST_F(FrontEndStylesTest, BuildsOnceAndAgainOnlyWhenTheHeightMovesTheScale) {
    ASSERT_TRUE(styles.EnsureStyles(900, skin));
    EXPECT_EQ(styles.body.fontSize, 17);
    EXPECT_EQ(styles.hero.fontSize, 72);
    const auto page = styles.background.normal.background;
    const auto thumbnail = styles.levelThumbnails[2];
    const auto vignette = styles.leftVignette;
    for (const auto& t : styles.levelThumbnails)
        ASSERT_NE(t, nullptr);
    EXPECT_EQ(styles.levelThumbnails[2]->Name(), "LevelThumb_03");

    EXPECT_FALSE(styles.EnsureStyles(905, skin));
    EXPECT_EQ(styles.background.normal.background, page);

    ASSERT_TRUE(styles.EnsureStyles(1300, skin));
    EXPECT_EQ(styles.tiny.fontSize, 20);
    EXPECT_EQ(styles.hero.fontSize, 104);
    EXPECT_NE(styles.background.normal.background, page);
    EXPECT_EQ(styles.levelThumbnails[2], thumbnail) << "thumbnails and vignettes are made once";
    EXPECT_EQ(styles.leftVignette, vignette);
    EXPECT_EQ(styles.S(14), 20);
}

TEST_F(FrontEndStylesTest, TextsWrapAndButtonsAreBoldWithTheirOwnShading) {
    styles.EnsureStyles(1125, skin); // 1.25
    EXPECT_TRUE(styles.cardMeta.wordWrap);
    EXPECT_EQ(styles.cardMeta.fontStyle, host::FontStyle::Normal);
    EXPECT_EQ(styles.stat.alignment, host::TextAnchor::MiddleRight);
    EXPECT_EQ(styles.eyebrow.normal.textColor, Hex("#32B6FF"));

    const host::GuiStyle& primary = styles.primary;
    EXPECT_EQ(primary.fontStyle, host::FontStyle::Bold);
    EXPECT_EQ(primary.fontSize, 22); // 22.5 to the even neighbour
    EXPECT_EQ(primary.padding, (host::RectOffset{18, 18, 12, 12}));
    EXPECT_EQ(primary.normal.textColor, Hex("#07111F"));
    EXPECT_EQ(primary.active.textColor, Hex("#07111F"));
    EXPECT_EQ(primary.focused.background, skin.button.focused.background) << "no focused state of its own";
    const auto active = styles.secondary.active.background->Pixels();
    EXPECT_EQ(active[0], host::ToByte(0.08f * 0.88f));
    EXPECT_EQ(active[3], host::ToByte(0.96f + 0.04f * 0.12f));
    EXPECT_EQ(styles.levelLocked.normal.textColor, Hex("#7E94A9"));
}

TEST_F(FrontEndStylesTest, VignettesFadeFromTheirFirstTexelToClear) {
    styles.EnsureStyles(900, skin);
    const host::Texture2D& left = *styles.leftVignette;
    const host::Texture2D& bottom = *styles.bottomVignette;
    ASSERT_EQ(left.Width(), 256);
    ASSERT_EQ(left.Height(), 1);
    ASSERT_EQ(bottom.Width(), 1);
    ASSERT_EQ(bottom.Height(), 128);
    EXPECT_EQ(left.Pixels()[3], host::ToByte(0.96f));
    EXPECT_EQ(left.Pixels()[255 * 4 + 3], 0);
    EXPECT_EQ(left.Pixels()[0], 7) << "the page colour's red, #07";
    EXPECT_EQ(bottom.Pixels()[3], host::ToByte(0.92f));
    EXPECT_EQ(bottom.Pixels()[127 * 4 + 3], 0);
    // Halfway the smoothstep is near one half.
    EXPECT_NEAR(left.GetPixel(128, 0).a, 0.96f * 0.5f, 0.02f);
}

TEST(LevelThumbnailTest, TexelsFollowThePaintingOrder) {
    const PixelCanvas one = LevelThumbnail::PaintLevelThumbnail(1);
    const PixelCanvas two = LevelThumbnail::PaintLevelThumbnail(2);
    const PixelCanvas three = LevelThumbnail::PaintLevelThumbnail(3);
    const PixelCanvas four = LevelThumbnail::PaintLevelThumbnail(4);
    const Rgba ground = Hex("#101B2B");
    const Rgba edge = Hex("#7D8DA0");
    const Rgba accent = Hex("#17B8FF");
    const Rgba orange = Hex("#FF7417");
    const Rgba grid{0.18f, 0.55f, 0.75f, 0.16f};
    const Rgba skyLow = Hex("#091827");
    const Rgba skyHigh = Hex("#244969");
    auto sky = [&](int y) {
        const float t = static_cast<float>(y) / 143.0f;
        return Rgba{skyLow.r + (skyHigh.r - skyLow.r) * t, skyLow.g + (skyHigh.g - skyLow.g) * t,
                    skyLow.b + (skyHigh.b - skyLow.b) * t, 1.0f};
    };
    struct Case {
        const char* what;
        const PixelCanvas& canvas;
        int x, y;
        Rgba color;
    };
    const Case cases[] = {
        {"sky, bottom row", three, 120, 0, skyLow},
        {"sky, top row", one, 5, 143, skyHigh},
        {"sky, row 100", one, 5, 100, sky(100)},
        {"grid column", one, 32, 100, grid},
        {"grid column stops at row 30", three, 128, 29, sky(29)},
        {"grid row", one, 5, 48, grid},
        {"edge over ground", one, 0, 29, edge},
        {"ground", one, 5, 20, ground},
        {"edge's top row excluded", one, 1, 33, sky(33)},
        {"the accent highlight last", one, 118, 54, accent},
        {"marker", one, 18, 18, accent},
        {"marker's right end excluded", one, 62, 18, ground},
        {"level 2 slope highlight", two, 114, 60, orange},
        {"level 2 platform edge", two, 200, 82, edge},
        {"level 3 pit", three, 125, 20, sky(20)},
        {"level 3 pit wall", three, 102, 40, orange},
        {"level 4 platform", four, 100, 55, ground},
        {"level 4 accent highlight", four, 183, 53, accent},
    };
    for (const Case& c : cases) {
        const Rgba got = c.canvas.At(c.x, c.y);
        EXPECT_NEAR(got.r, c.color.r, 1e-6f) << c.what;
        EXPECT_NEAR(got.g, c.color.g, 1e-6f) << c.what;
        EXPECT_NEAR(got.b, c.color.b, 1e-6f) << c.what;
        EXPECT_NEAR(got.a, c.color.a, 1e-6f) << c.what;
    }

    // Any id but 1 to 3 shows the level-4 course.
    for (std::int32_t id : {0, 5, 10, -3}) {
        const PixelCanvas other = LevelThumbnail::PaintLevelThumbnail(id);
        EXPECT_TRUE(std::equal(other.Pixels().begin(), other.Pixels().end(), four.Pixels().begin())) << id;
    }
    const auto texture = LevelThumbnail::CreateLevelThumbnail(7);
    EXPECT_EQ(texture->Name(), "LevelThumb_07");
    EXPECT_EQ(texture->Width(), 256);
    EXPECT_EQ(texture->Height(), 144);
}

} // namespace
} // namespace game
