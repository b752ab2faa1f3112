// A headless screenshot of a panel with a Chinese label and a rounded switch, checked at known pixels.
#include "host/gui/gui_fixture.hpp"
#include "host/render/image_io.hpp"
#include "host/sdl/sdl_platforms.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace host {
namespace {

using testing::FlatTexture;
using testing::GuiRig;

// The game's stadium-shaped switch backgrounds: hard-edged, a full half-disc at each end.
std::shared_ptr<Texture2D> Rounded(int width, int height, int radius, Color color) {
    auto t = std::make_shared<Texture2D>(width, height, "Rounded");
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int dx = x - std::clamp(x, radius, width - 1 - radius);
            const int dy = y - std::clamp(y, radius, height - 1 - radius);
            t->SetPixel(x, y, dx * dx + dy * dy <= radius * radius ? color : Color{0, 0, 0, 0});
        }
    t->Apply();
    return t;
}

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(const Image& image, int x, int y) {
    // Rows are stored one after another with four bytes per pixel: (30, 90) in an image 400 wide
    // starts at byte (90 * 400 + 30) * 4 = 144120. The position is not checked, so callers must
    // stay inside the image.
    const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}

bool Near(Rgb a, Rgb b, int tolerance = 8) {
    // Each channel is compared separately, with slack for rounding between float colours and
    // bytes.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

TEST(GuiScreenshotTest, PanelWithChineseLabelAndRoundedSwitch) {
    std::string error;
    auto platform = CreateHeadlessPlatform({400, 200}, error);
    ASSERT_TRUE(platform) << error;
    // The rig draws to the platform's device, so the platform is declared first and destroyed
    // last.
    GuiRig rig(platform->Device());
    rig.driver->ClearEachFrame(platform->Device(), {0, 0, 0, 1});

    const Color panelColor{0.07f, 0.12f, 0.2f, 1.0f};
    const Color cyan{0.0f, 0.8f, 1.0f, 1.0f};
    GuiStyle panel = rig.gui.Skin().box;
    panel.name = "_onboardingStyle";
    panel.normal.background = FlatTexture(panelColor, "Panel");
    // With no border the flat texture is stretched as one piece.
    panel.border = {};
    panel.padding = {};
    GuiStyle title = rig.gui.Skin().label;
    title.fontSize = 22;
    title.fontStyle = FontStyle::Bold;
    title.alignment = TextAnchor::MiddleLeft;
    title.clipping = TextClipping::Clip;
    title.normal.textColor = {0.88f, 0.95f, 1.0f, 1.0f};
    GuiStyle track = rig.gui.Skin().box;
    track.normal.background = Rounded(64, 32, 16, cyan);
    // Matches the radius of the rounded ends, so they are drawn at their own size and only the
    // middle stretches: 40 rows leave 8 between the 16-pixel corners.
    track.border = RectOffset::All(16);
    GuiStyle knob = track;
    knob.normal.background = Rounded(32, 32, 16, {0.92f, 0.97f, 1.0f, 1.0f});

    const Rect label{40, 30, 200, 40};
    const Rect trackRect{40, 100, 108, 40};
    rig.probe->onGui = [&](Gui& gui) {
        gui.Box({20, 20, 360, 160}, panel);
        gui.Label(label, "发车检查：轮胎 ✓", title);
        gui.Box(trackRect, track);
        // Covers x 112 to 144 and y 104 to 136, leaving 4 pixels of track above, below and to the
        // right.
        gui.Box({trackRect.XMax() - 36, 104, 32, 32}, knob);
    };
    rig.driver->RunFrame();
    Image image;
    ASSERT_TRUE(platform->Device().ReadPixels(image));
    const std::string file = ::testing::TempDir() + "gui_panel.png";
    // Runs at the end of the test and writes the image only when a check has failed. The checks
    // after it use EXPECT so that control still gets there.
    auto keepOnFailure = [&] {
        if (::testing::Test::HasFailure())
            ADD_FAILURE() << "screenshot kept at " << file
                          << (SaveImagePng(image, file) ? "" : " (not written)");
    };

    // The float colours times 255, rounded: 0.07 gives 18, 0.12 gives 31 and 0.2 gives 51.
    const Rgb panelRgb{18, 31, 51};
    const Rgb cyanRgb{0, 204, 255};
    EXPECT_TRUE(Near(PixelAt(image, 30, 90), panelRgb));
    int ink = 0;
    // Red tells text from panel: about 224 for the text colour against 18 behind it.
    for (int y = static_cast<int>(label.y); y < static_cast<int>(label.YMax()); ++y)
        for (int x = static_cast<int>(label.x); x < static_cast<int>(label.XMax()); ++x)
            ink += PixelAt(image, x, y).r > 150 ? 1 : 0;
    EXPECT_GT(ink, 300) << "the label's glyphs are drawn";
    // The label ends at x 240 and the panel at 380, so this stretch of the label's middle row must
    // stay bare.
    for (int x = 250; x < 370; ++x)
        EXPECT_TRUE(Near(PixelAt(image, x, 50), panelRgb)) << "nothing drawn right of the text at x " << x;

    // The stretched track keeps its round ends: corners show the panel, the middle of each end is cyan.
    const int x0 = static_cast<int>(trackRect.x), y0 = static_cast<int>(trackRect.y);
    // Last pixel inside the track, 147 and 139, since XMax and YMax are one past it.
    const int x1 = static_cast<int>(trackRect.XMax()) - 1, y1 = static_cast<int>(trackRect.YMax()) - 1;
    // Two pixels in from a corner is 14 from the arc's centre on both axes, and 14² + 14² = 392
    // exceeds 16² = 256, so it is still outside the arc.
    for (auto [x, y] : {std::pair{x0, y0}, {x0, y1}, {x1, y0}, {x1, y1}, {x0 + 2, y0 + 2}, {x0 + 2, y1 - 2}})
        EXPECT_TRUE(Near(PixelAt(image, x, y), panelRgb)) << "corner " << x << "," << y;
    EXPECT_TRUE(Near(PixelAt(image, x0 + 1, y0 + 20), cyanRgb)) << "left end, middle row";
    EXPECT_TRUE(Near(PixelAt(image, x0 + 54, y0), cyanRgb)) << "straight top edge";
    EXPECT_TRUE(Near(PixelAt(image, x0 + 54, y0 + 20), cyanRgb)) << "middle";
    // The knob, a disc drawn over the right end.
    EXPECT_TRUE(Near(PixelAt(image, x1 - 20, y0 + 20), {235, 247, 255}));
    // This point, (114, 105), is inside the knob's square but outside its disc, so the knob's
    // transparent corner must let the track through.
    EXPECT_TRUE(Near(PixelAt(image, x1 - 33, y0 + 5), cyanRgb)) << "the track shows beside the knob";
    keepOnFailure();
}

} // namespace
} // namespace host
