// Where text lands: the nine anchors inside the padding, wrapping to the content width, and
// clipping to the content rectangle.
#include "host/gui/gui_fixture.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace host {
namespace {

using testing::GuiRig;
using testing::RecordingDevice;

// Draws labels, boxes and textures through a probe lambda, then checks the vertices, clips and
// textures that reach a recording device, or the GUI's own paint records. Each test stores its
// drawing code in the probe's onGui and runs a frame; the GUI passes call it back, and the device
// keeps the resulting draws until its next Clear. Clearing per frame lets a test read the draw
// list as the result of its latest frame. Label tests go through LabelText, which picks out the
// single text draw.
class GuiLayoutTest : public ::testing::Test {
protected:
    // RecordingDevice::Clear empties the draw list, so without this the loops that expect one draw
    // would also count those of earlier cases.
    GuiLayoutTest() : rig(device) { rig.driver->ClearEachFrame(device, {}); }

    /// Draws one label and returns the draw of its text.
    testing::RecordedDraw LabelText(const Rect& rect, std::string text, const GuiStyle& style) {
        // The lambda refers to this call's parameters, so a test that runs another frame after
        // LabelText must give onGui a new lambda first.
        rig.probe->onGui = [&](Gui& gui) { gui.Label(rect, text, style); };
        rig.driver->RunFrame();
        const auto texts = device.TextDraws();
        // A fatal ASSERT cannot be used in a function that returns a value, so a failure here
        // falls through to an empty draw instead of indexing an empty list.
        EXPECT_EQ(texts.size(), 1u);
        return texts.empty() ? testing::RecordedDraw{} : texts[0];
    }

    // Must stay ahead of rig, which is constructed from it and draws to it.
    RecordingDevice device{{800, 600}};
    GuiRig rig;
};

TEST_F(GuiLayoutTest, TheNineAnchorsPlaceTextInsideThePadding) {
    const Rect rect{40, 30, 300, 120};
    GuiStyle style = rig.gui.Skin().label;
    style.fontSize = 20;
    style.padding = {11, 7, 5, 13};
    // Padding is left 11, right 7, top 5, bottom 13, so the content is {51, 35, 282, 102}. Four
    // different values make a swapped side show up as a shifted anchor.
    const Rect content{rect.x + 11, rect.y + 5, rect.width - 18, rect.height - 18};
    struct Case {
        TextAnchor anchor;
        int column; // 0 left, 1 centre, 2 right
        int row;    // 0 upper, 1 middle, 2 lower
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},  {TextAnchor::UpperCenter, 1, 0},  {TextAnchor::UpperRight, 2, 0},
        {TextAnchor::MiddleLeft, 0, 1}, {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
        {TextAnchor::LowerLeft, 0, 2},  {TextAnchor::LowerCenter, 1, 2},  {TextAnchor::LowerRight, 2, 2},
    };
    for (const Case& c : cases) {
        style.alignment = c.anchor;
        const Rect t = LabelText(rect, "预算  12.5 / 40", style).bounds;
        SCOPED_TRACE(::testing::Message() << "anchor " << static_cast<int>(c.anchor) << " text at " << t.x
                                          << "," << t.y << " " << t.width << "x" << t.height);
        ASSERT_GT(t.width, 40.0f);
        ASSERT_GT(t.height, 20.0f);
        // The expected corner is worked out from the measured text size, so the test does not
        // depend on font metrics. Indexes are the case's column and row.
        const float expectX[] = {content.x, content.x + (content.width - t.width) / 2,
                                 content.XMax() - t.width};
        const float expectY[] = {content.y, content.y + (content.height - t.height) / 2,
                                 content.YMax() - t.height};
        // Centring can land on half a pixel: a text 101 wide in 282 would start at 90.5, and
        // rounding moves it by 0.5. The tolerance allows just that.
        EXPECT_NEAR(t.x, expectX[c.column], 0.51f);
        EXPECT_NEAR(t.y, expectY[c.row], 0.51f);
        EXPECT_EQ(t.x, std::round(t.x)) << "text sits on whole pixels";
        EXPECT_EQ(t.y, std::round(t.y));
    }
}

// The ink of the top line of a two-line block whose second line is a character longer.
struct TopLineInk {
    // Both stay -1 when no ink is found, which the caller checks before comparing margins.
    int left = -1;  // empty columns before the ink
    int right = -1; // empty columns after it
};

TopLineInk InkOfTopLine(const Texture2D& text) {
    TopLineInk ink;
    // Starting values lie outside the texture on opposite sides, so the first inked pixel sets
    // both. Ink in columns 10 to 80 of a texture 100 wide gives margins 10 and 19.
    int first = text.Width(), last = -1;
    for (int y = text.Height() / 2; y < text.Height(); ++y) // rows run bottom-up: the top half
        for (int x = 0; x < text.Width(); ++x)
            if (text.GetPixel(x, y).a > 0.0f) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    if (last >= 0)
        ink = {first, text.Width() - 1 - last};
    return ink;
}

TEST_F(GuiLayoutTest, EveryLineOfABlockFollowsTheHorizontalAnchor) {
    GuiStyle style = rig.gui.Skin().label;
    style.fontSize = 20;
    struct Case {
        TextAnchor anchor;
        int column; // 0 left, 1 centre, 2 right
    };
    const Case cases[] = {
        {TextAnchor::MiddleLeft, 0}, {TextAnchor::MiddleCenter, 1}, {TextAnchor::LowerRight, 2}};
    for (const Case& c : cases) {
        style.alignment = c.anchor;
        // Both lines share one texture, so the draw's bounds cannot show how the shorter one is
        // aligned; its pixels must be read. Five characters over six at size 20 leave roughly 20
        // spare columns: all on one side, or about 10 on each when centred. The limits below leave
        // room for the blank space around glyphs.
        const auto draw = LabelText({0, 0, 400, 120}, "还不能发车\n先画一根车架", style);
        ASSERT_NE(draw.texture, nullptr);
        const TopLineInk ink = InkOfTopLine(*draw.texture);
        SCOPED_TRACE(::testing::Message() << "anchor " << static_cast<int>(c.anchor) << " margins "
                                          << ink.left << " / " << ink.right);
        ASSERT_GE(ink.left, 0);
        if (c.column == 0) {
            EXPECT_LE(ink.left, 3);
            EXPECT_GE(ink.right, 12);
        } else if (c.column == 1) {
            EXPECT_GE(ink.left, 6);
            EXPECT_NEAR(ink.left, ink.right, 3);
        } else {
            EXPECT_GE(ink.left, 12);
            EXPECT_LE(ink.right, 3);
        }
    }
}

TEST_F(GuiLayoutTest, WrapBreaksToTheContentWidthAndClipLimitsToTheContentRect) {
    // There are no spaces in this sentence, so wrapping has to break between characters.
    const std::string text =
        "跨过坑洞、征服坡道，再把失败的蓝图改得更聪明。每一次发车，都会留下可继续修改的设计。";
    const Rect rect{20, 20, 260, 60};
    GuiStyle style = rig.gui.Skin().label;
    style.fontSize = 17;
    style.padding = {10, 10, 4, 4};
    const float contentWidth = rect.width - 20;

    const auto single = LabelText(rect, text, style);
    EXPECT_GT(single.bounds.width, contentWidth) << "unwrapped, the line runs past the rectangle";
    EXPECT_FALSE(single.clip) << "overflow draws unclipped";

    style.wordWrap = true;
    const auto wrapped = LabelText(rect, text, style);
    EXPECT_LE(wrapped.bounds.width, contentWidth);
    EXPECT_GE(wrapped.bounds.height, 3 * single.bounds.height) << "at least three lines";
    // Allows two characters of 17 pixels as slack, so the widest line must reach at least 206 of
    // the 240 pixels.
    EXPECT_GE(wrapped.bounds.width, contentWidth - 2 * 17) << "lines are filled, not broken early";

    style.clipping = TextClipping::Clip;
    const auto clipped = LabelText(rect, text, style);
    ASSERT_TRUE(clipped.clip);
    // The rectangle less its padding: 20 + 10, 20 + 4, 260 - 20 and 60 - 8.
    EXPECT_EQ(*clipped.clip, (RectInt{30, 24, 240, 52}));
    EXPECT_FALSE(device.draws.empty());
    // The box comes after the clipped label, so the last draw shows whether the clip leaked past
    // the text.
    rig.probe->onGui = [&](Gui& gui) {
        gui.Label(rect, text, style);
        gui.Box({0, 0, 10, 10}, gui.Skin().box);
    };
    rig.driver->RunFrame();
    EXPECT_FALSE(device.draws.back().clip) << "the clip ends with the text";
}

TEST_F(GuiLayoutTest, NineSliceKeepsBorderTexelsAndShrinksBordersEvenlyWhenSmall) {
    auto texture = std::make_shared<Texture2D>(64, 32, "Track");
    GuiStyle style = rig.gui.Skin().box;
    style.normal.background = texture;
    style.border = RectOffset::All(16);
    struct Case {
        Rect rect;
        float corner; // the width and height the corner pieces get
    };
    // Borders need 32 pixels on each axis. At 54 x 26 only the height is short, yet both axes
    // shrink by 26/32, giving 13 so that corners stay square; 22 x 22 gives 16 * 22/32 = 11.
    const Case cases[] = {{{0, 0, 200, 80}, 16}, {{0, 0, 54, 26}, 13}, {{0, 0, 22, 22}, 11}};
    for (const Case& c : cases) {
        rig.probe->onGui = [&](Gui& gui) { gui.Box(c.rect, style); };
        rig.driver->RunFrame();
        ASSERT_EQ(device.draws.size(), 1u);
        EXPECT_EQ(device.draws[0].bounds, c.rect);
        const auto& v = device.draws[0].vertices;
        // Sixteen vertices are four corner quads of four.
        ASSERT_GE(v.size(), 16u) << "corner pieces (edges vanish when the borders fill the rectangle)";
        // The upper-left piece: the texture's 16 x 16 corner on a corner x corner square.
        EXPECT_EQ(v[2].position.x, c.corner);
        EXPECT_EQ(v[2].position.y, c.corner);
        // The border takes 16 of the texture's 64 columns, and 16 of its 32 rows. Half a texel in
        // height is 1/64, hence the tolerance on the next check.
        EXPECT_FLOAT_EQ(v[2].uv.x, 0.25f);
        EXPECT_NEAR(v[2].uv.y, 0.5f, 1.0f / 64) << "up to the seam (half a texel short when borders meet)";
    }
}

TEST_F(GuiLayoutTest, TexturesStretchFitOrCover) {
    auto wide = std::make_shared<Texture2D>(200, 100, "Wide");
    const Rect rect{0, 0, 100, 100};
    struct Case {
        ScaleMode mode;
        Rect expected;
    };
    // A 200 x 100 texture fits a 100-pixel square at half size, 100 x 50, leaving 25 above and
    // below. Cropping keeps the vertices within the square, so its bounds equal those of
    // stretching.
    const Case cases[] = {{ScaleMode::StretchToFill, {0, 0, 100, 100}},
                          {ScaleMode::ScaleToFit, {0, 25, 100, 50}},
                          {ScaleMode::ScaleAndCrop, {0, 0, 100, 100}}};
    for (const Case& c : cases) {
        rig.probe->onGui = [&](Gui& gui) { gui.DrawTexture(rect, wide.get(), c.mode); };
        rig.driver->RunFrame();
        ASSERT_EQ(device.draws.size(), 1u);
        EXPECT_EQ(device.draws[0].bounds, c.expected) << static_cast<int>(c.mode);
    }
}

TEST_F(GuiLayoutTest, TheRecorderListsThePaintPassInOrder) {
    GuiStyle title = rig.gui.Skin().label;
    title.name = "_titleStyle";
    auto icon = std::make_shared<Texture2D>(96, 96, "PartIcon_Frame");
    rig.probe->onGui = [&](Gui& gui) {
        gui.Box({0, 0, 800, 110}, gui.Skin().box);
        gui.Label({160, 12, 250, 48}, "01  起步", title);
        gui.DrawTexture({10, 8, 48, 48}, icon.get(), ScaleMode::ScaleToFit);
        gui.Button({18, 12, 124, 48}, "← 选关", gui.Skin().button);
    };
    rig.driver->RunFrame();
    // A second frame shows that the records cover one paint pass only: four entries, not eight.
    rig.driver->RunFrame({});
    const auto records = rig.gui.LastPaintRecords();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].kind, GuiElementKind::Box);
    EXPECT_EQ(records[0].styleName, "box");
    EXPECT_EQ(records[1].kind, GuiElementKind::Label);
    EXPECT_EQ(records[1].text, "01  起步");
    EXPECT_EQ(records[1].styleName, "_titleStyle");
    EXPECT_EQ(records[2].kind, GuiElementKind::Texture);
    // A texture has no text of its own, so its record carries the texture's name.
    EXPECT_EQ(records[2].text, "PartIcon_Frame");
    EXPECT_EQ(records[3].kind, GuiElementKind::Button);
    EXPECT_EQ(records[3].rect, (Rect{18, 12, 124, 48}));
}

} // namespace
} // namespace host
