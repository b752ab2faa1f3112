// The front end's style table and its generated textures: the rebuild rule (alone and through the
// controller), the palette and the recipes' differences from the editor's, the vignettes' gradients and the
// level thumbnails at texels where their pixel rules decide.
#include "game/flow/front_end_styles.hpp"
#include "game/flow/level_thumbnail.hpp"
#include "game/flow/s2_front_end_controller.hpp"
#include "host/gui/gui.hpp"
#include "host/gui/gui_fixture.hpp"
#include "host/log/log.hpp"
#include "host/prefs/preference_store.hpp"
#include "host/resources/resources.hpp"
#include "host/runtime/scene_loader.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace game {
namespace {

Rgba Hex(const char* text) {
    return FrontEndStyles::Hex(text);
}

// Each test gets a new skin and a new, unbuilt style table, so its first EnsureStyles call has to
// build.
class FrontEndStylesTest : public ::testing::Test {
protected:
    host::GuiSkin skin = host::GuiSkin::MakeDefault();
    FrontEndStyles styles;
};

TEST_F(FrontEndStylesTest, BuildsOnceAndAgainOnlyWhenTheHeightMovesTheScale) {
    // EnsureStyles returns true when it built the styles. The scale is the height divided by 900,
    // so here it is 1 and the font sizes are the unscaled ones.
    ASSERT_TRUE(styles.EnsureStyles(900, skin));
    EXPECT_EQ(styles.body.fontSize, 17);
    EXPECT_EQ(styles.hero.fontSize, 72);
    // These copies share ownership and keep the first textures alive. A rebuilt texture therefore
    // cannot land at an old address and pass for the same one.
    const auto page = styles.background.normal.background;
    const auto thumbnail = styles.levelThumbnails[2];
    const auto vignette = styles.leftVignette;
    for (const auto& t : styles.levelThumbnails)
        ASSERT_NE(t, nullptr);
    // The array counts from 0 and level ids from 1, so index 2 holds level 3.
    EXPECT_EQ(styles.levelThumbnails[2]->Name(), "LevelThumb_03");

    // 905 / 900 is 1.0056, less than a hundredth away from the scale in use, so nothing is built
    // and the page texture stays the same object.
    EXPECT_FALSE(styles.EnsureStyles(905, skin));
    EXPECT_EQ(styles.background.normal.background, page);

    // 1300 / 900 is 1.444, which takes the hero size from 72 to exactly 104. Textures belonging to
    // the styles are replaced, the costly pictures are not.
    ASSERT_TRUE(styles.EnsureStyles(1300, skin));
    EXPECT_EQ(styles.tiny.fontSize, 20);
    EXPECT_EQ(styles.hero.fontSize, 104);
    EXPECT_NE(styles.background.normal.background, page);
    EXPECT_EQ(styles.levelThumbnails[2], thumbnail) << "thumbnails and vignettes are made once";
    EXPECT_EQ(styles.leftVignette, vignette);
    // 14 × 1.444 is 20.2, rounded to 20.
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
    // The pixels are bytes in the order red, green, blue, alpha, so index 0 is the first texel's
    // red and 3 its alpha. The pressed state lies 12% of the way to opaque black: red falls from
    // 0.08 to 0.0704 and alpha rises from 0.96 to 0.9648.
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
    // Four bytes a texel puts the alpha of texel n at n * 4 + 3, so the next line reads the last
    // of the 256 texels.
    EXPECT_EQ(left.Pixels()[3], host::ToByte(0.96f));
    EXPECT_EQ(left.Pixels()[255 * 4 + 3], 0);
    EXPECT_EQ(left.Pixels()[0], 7) << "the page colour's red, #07";
    EXPECT_EQ(bottom.Pixels()[3], host::ToByte(0.92f));
    EXPECT_EQ(bottom.Pixels()[127 * 4 + 3], 0);
    // Halfway the smoothstep is near one half.
    EXPECT_NEAR(left.GetPixel(128, 0).a, 0.96f * 0.5f, 0.02f);
}

// Later shapes overwrite earlier ones, so most probes sit where two shapes meet or one texel past
// a shape's end. Changing the painting order, or treating an excluded end as included, changes the
// colour at one of them.
TEST(LevelThumbnailTest, TexelsFollowThePaintingOrder) {
    const PixelCanvas one = LevelThumbnail::PaintLevelThumbnail(1);
    const PixelCanvas two = LevelThumbnail::PaintLevelThumbnail(2);
    const PixelCanvas three = LevelThumbnail::PaintLevelThumbnail(3);
    const PixelCanvas four = LevelThumbnail::PaintLevelThumbnail(4);
    const Rgba ground = Hex("#101B2B");
    const Rgba edge = Hex("#7D8DA0");
    const Rgba accent = Hex("#17B8FF");
    const Rgba orange = Hex("#FF7417");
    // The canvas must hold this colour with its alpha of 0.16 unchanged: grid lines replace the
    // sky and are not blended into it.
    const Rgba grid{0.18f, 0.55f, 0.75f, 0.16f};
    const Rgba skyLow = Hex("#091827");
    const Rgba skyHigh = Hex("#244969");
    // Rows count from the bottom, so y = 0 gives skyLow and y = 143 gives skyHigh; row 100 lies
    // 0.699 of the way up.
    auto sky = [&](int y) {
        const float t = static_cast<float>(y) / 143.0f;
        return Rgba{skyLow.r + (skyHigh.r - skyLow.r) * t, skyLow.g + (skyHigh.g - skyLow.g) * t,
                    skyLow.b + (skyHigh.b - skyLow.b) * t, 1.0f};
    };
    struct Case {
        const char* what;
        // A reference, so the rows share the four canvases above instead of copying them, and the
        // canvases must outlive the table.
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
        // The canvas still holds floats here, so the tolerance can be far tighter than ByteEps,
        // which is meant for textures stored as bytes.
        EXPECT_NEAR(got.r, c.color.r, 1e-6f) << c.what;
        EXPECT_NEAR(got.g, c.color.g, 1e-6f) << c.what;
        EXPECT_NEAR(got.b, c.color.b, 1e-6f) << c.what;
        EXPECT_NEAR(got.a, c.color.a, 1e-6f) << c.what;
    }

    // Any id but 1 to 3 shows the level-4 course.
    for (std::int32_t id : {0, 5, 10, -3}) {
        const PixelCanvas other = LevelThumbnail::PaintLevelThumbnail(id);
        // This form of std::equal takes its length from the first range only, so it relies on both
        // canvases having the same size.
        EXPECT_TRUE(std::equal(other.Pixels().begin(), other.Pixels().end(), four.Pixels().begin())) << id;
    }
    const auto texture = LevelThumbnail::CreateLevelThumbnail(7);
    // The name follows the id that was asked for, in two digits, although the picture is the level
    // 4 course.
    EXPECT_EQ(texture->Name(), "LevelThumb_07");
    EXPECT_EQ(texture->Width(), 256);
    EXPECT_EQ(texture->Height(), 144);
}

// Storing a channel as a byte moves it by at most half a step, 0.5 / 255 or about 0.00196; the
// small extra allows for float error.
constexpr float ByteEps = 0.5f / 255.0f + 1e-6f;

void ExpectColour(host::Color actual, host::Color expected) {
    EXPECT_NEAR(actual.r, expected.r, ByteEps);
    EXPECT_NEAR(actual.g, expected.g, ByteEps);
    EXPECT_NEAR(actual.b, expected.b, ByteEps);
    EXPECT_NEAR(actual.a, expected.a, ByteEps);
}

TEST(FrontEndStyles, HexPaletteAndTheButtonRecipesStates) {
    ExpectColour(FrontEndStyles::Hex("#FF7417"), {1.0f, 0x74 / 255.0f, 0x17 / 255.0f, 1.0f});
    ExpectColour(FrontEndStyles::Hex("#07111F"), {7 / 255.0f, 17 / 255.0f, 31 / 255.0f, 1.0f});

    const host::GuiSkin skin = host::GuiSkin::MakeDefault();
    FrontEndStyles styles;
    styles.EnsureStyles(1125, skin); // scale 1.25
    const host::GuiStyle& secondary = styles.secondary;
    const host::Color bg{0.08f, 0.25f, 0.39f, 0.96f};
    ExpectColour(secondary.normal.background->GetPixel(0, 0), bg);
    // Hover lies a tenth of the way to opaque white, alpha included: red goes from 0.08 to 0.172
    // and alpha from 0.96 to 0.964.
    ExpectColour(secondary.hover.background->GetPixel(0, 0),
                 {bg.r + (1 - bg.r) * 0.1f, bg.g + (1 - bg.g) * 0.1f, bg.b + (1 - bg.b) * 0.1f,
                  bg.a + (1 - bg.a) * 0.1f});
    // The pressed colour goes 12% towards opaque black, so green falls from 0.25 to 0.22 while
    // alpha still rises.
    ExpectColour(secondary.active.background->GetPixel(0, 0),
                 {bg.r * 0.88f, bg.g * 0.88f, bg.b * 0.88f, bg.a + (1 - bg.a) * 0.12f});
    // Only the background changes between states; the text keeps its colour under the pointer and
    // when pressed.
    ExpectColour(secondary.hover.textColor, FrontEndStyles::Hex("#F2F7FB"));
    ExpectColour(secondary.active.textColor, FrontEndStyles::Hex("#F2F7FB"));
    EXPECT_EQ(secondary.fontSize, 20);
    EXPECT_EQ(secondary.fontStyle, host::FontStyle::Bold);
    EXPECT_EQ(secondary.padding, (host::RectOffset{18, 18, 12, 12})); // 17.5 → 18, 12.5 → 12
    EXPECT_EQ(secondary.border, host::RectOffset{});
    EXPECT_TRUE(secondary.wordWrap);

    const host::GuiStyle& stat = styles.stat;
    EXPECT_EQ(stat.alignment, host::TextAnchor::MiddleRight);
    EXPECT_TRUE(stat.wordWrap);
    EXPECT_EQ(stat.fontSize, 16); // 13 × 1.25 = 16.25
    EXPECT_EQ(styles.body.fontStyle, host::FontStyle::Normal);
    EXPECT_EQ(styles.panel.padding, host::RectOffset{});
    ExpectColour(styles.panel.normal.background->GetPixel(0, 0), FrontEndStyles::Hex("#16253A"));
    ExpectColour(styles.glassPanel.normal.background->GetPixel(0, 0), {0.025f, 0.065f, 0.12f, 0.88f});
    EXPECT_EQ(styles.levelCardLocked.name, "levelCardLocked");
}

TEST(FrontEndStyles, VeilsFadeAlongASmoothstep) {
    const Rgba page = FrontEndStyles::Hex("#07111F");
    // The alpha of 0.1 passed in must have no effect: the veil takes only red, green and blue from
    // the colour and starts at its own 0.96.
    const auto left = FrontEndStyles::HorizontalVignette(256, {page.r, page.g, page.b, 0.1f});
    ASSERT_EQ(left->Width(), 256);
    ASSERT_EQ(left->Height(), 1);
    EXPECT_NEAR(left->GetPixel(0, 0).a, 0.96f, ByteEps);
    EXPECT_EQ(left->GetPixel(255, 0).a, 0.0f);
    const float t = 128 / 255.0f;
    // The smoothstep 3t² - 2t³ is turned round so that it falls from 1 to 0. At t = 0.502 it
    // leaves 0.497, and times 0.96 that is about 0.477.
    EXPECT_NEAR(left->GetPixel(128, 0).a, (1 - (3 * t * t - 2 * t * t * t)) * 0.96f, ByteEps);
    // The alpha is set to 1 by hand because only the colour is compared here; the veil's own alpha
    // was checked above.
    ExpectColour({left->GetPixel(0, 0).r, left->GetPixel(0, 0).g, left->GetPixel(0, 0).b, 1}, page);

    const auto bottom = FrontEndStyles::VerticalVignette(128, page);
    ASSERT_EQ(bottom->Width(), 1);
    ASSERT_EQ(bottom->Height(), 128);
    EXPECT_NEAR(bottom->GetPixel(0, 0).a, 0.92f, ByteEps);
    EXPECT_EQ(bottom->GetPixel(0, 127).a, 0.0f);
    // Besides the two ends, the fade must run the right way in between: rows nearer the bottom are
    // more opaque.
    EXPECT_GT(bottom->GetPixel(0, 30).a, bottom->GetPixel(0, 90).a);
}

TEST(FrontEndStyles, ThumbnailsPaintEachCourse) {
    const auto one = LevelThumbnail::CreateLevelThumbnail(1);
    ASSERT_EQ(one->Width(), 256);
    ASSERT_EQ(one->Height(), 144);
    EXPECT_EQ(one->Name(), "LevelThumb_01");
    EXPECT_EQ(one->Filter(), host::FilterMode::Bilinear);
    ExpectColour(one->GetPixel(5, 0), FrontEndStyles::Hex("#091827"));    // sky at the bottom
    ExpectColour(one->GetPixel(5, 143), FrontEndStyles::Hex("#244969"));  // and at the top
    ExpectColour(one->GetPixel(64, 100), {0.18f, 0.55f, 0.75f, 0.16f});   // a grid line, replaced
    ExpectColour(one->GetPixel(10, 20), FrontEndStyles::Hex("#101B2B"));  // ground
    ExpectColour(one->GetPixel(10, 31), FrontEndStyles::Hex("#7D8DA0"));  // edge
    ExpectColour(one->GetPixel(100, 43), FrontEndStyles::Hex("#FF7417")); // truss highlight, orange side
    ExpectColour(one->GetPixel(40, 19), FrontEndStyles::Hex("#17B8FF"));  // marker bar
    ExpectColour(one->GetPixel(200, 19), FrontEndStyles::Hex("#17B8FF"));

    const auto three = LevelThumbnail::CreateLevelThumbnail(3);
    ExpectColour(three->GetPixel(102, 38), FrontEndStyles::Hex("#FF7417")); // pit wall
    // Level 1 has ground at this texel, so the two pictures can differ here only if the pit was
    // left out of level 3's ground.
    EXPECT_NE(three->GetPixel(125, 20), one->GetPixel(125, 20)) << "the pit is open sky";

    const auto four = LevelThumbnail::CreateLevelThumbnail(4);
    for (int id : {0, 5, -2, 11}) {
        SCOPED_TRACE(id);
        const auto other = LevelThumbnail::CreateLevelThumbnail(id);
        // The ranges form compares lengths as well as contents, so a picture of another size fails
        // too.
        EXPECT_TRUE(std::ranges::equal(other->Pixels(), four->Pixels()));
    }
    EXPECT_EQ(LevelThumbnail::CreateLevelThumbnail(7)->Name(), "LevelThumb_07");
}

// The rebuild rule once more, this time through the controller, whose styles follow the screen's
// height as its GUI passes run.
TEST(FrontEndStyles, StylesAreRebuiltOnlyWhenTheScaleMovesByAHundredth) {
    host::testing::RecordingDevice device({1280, 900});
    host::testing::GuiRig rig(device);
    std::vector<std::string> logLines;
    host::Log log = host::Log::Capturing(logLines);
    host::Resources resources(std::vector<std::filesystem::path>{});
    host::SceneLoader loader;
    host::PreferenceStore prefs = host::PreferenceStore::OpenInMemory();
    // The services hold plain pointers to the objects above, so those must outlive the scene.
    // Declaring the scene after them makes it the first to be destroyed.
    host::HostServices services;
    services.input = &rig.input;
    services.screen = &rig.screen;
    services.gui = &rig.gui;
    services.log = &log;
    services.loader = &loader;
    services.resources = &resources;
    services.prefs = &prefs;
    host::Scene scene("S2_Frontend", services);
    auto& controller = scene.CreateObject("S2 FrontEnd").AddComponent<S2FrontEndController>();
    // The order counts: the component is started, then a GUI run lets it prepare its styles, and
    // only then are they read. Each later SetSize likewise needs a RunPasses before it can show an
    // effect.
    scene.RunStart();
    rig.gui.RunPasses(scene);

    EXPECT_EQ(controller.Styles().hero.fontSize, 72);
    const host::Texture2D* primary = controller.Styles().primary.normal.background.get();
    const host::Texture2D* thumbnail = controller.Styles().levelThumbnails[0].get();
    const host::Texture2D* veil = controller.Styles().leftVignette.get();
    ASSERT_NE(thumbnail, nullptr);
    ASSERT_NE(veil, nullptr);

    rig.screen.SetSize(1280, 908); // 1.0089: less than a hundredth away
    rig.gui.RunPasses(scene);
    // The scale stays at the value the styles were built with and does not creep to 1.0089, so it
    // still matches the font sizes and textures in use.
    EXPECT_EQ(controller.StyleScale(), 1.0f);
    EXPECT_EQ(controller.Styles().primary.normal.background.get(), primary);

    // Width and height grow by different factors, 1.5625 and 1.444, so the expected scale shows
    // that only the height counts.
    rig.screen.SetSize(2000, 1300);
    rig.gui.RunPasses(scene);
    EXPECT_FLOAT_EQ(controller.StyleScale(), 1300 / 900.0f);
    EXPECT_EQ(controller.Styles().tiny.fontSize, 20);
    EXPECT_NE(controller.Styles().primary.normal.background.get(), primary);
    EXPECT_EQ(controller.Styles().levelThumbnails[0].get(), thumbnail)
        << "thumbnails and veils are made once";
    EXPECT_EQ(controller.Styles().leftVignette.get(), veil);
}

} // namespace
} // namespace game
