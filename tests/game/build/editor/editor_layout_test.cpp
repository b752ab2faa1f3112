// The editor's GUI bands: the scale, the GUI rectangles of the top bar, dock and drawer, and which pointer
// samples they take from the canvas.
#include "game/build/editor/editor_layout.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(EditorLayout, ScaleFollowsTheScreenHeightWithinItsLimitsAndShrinksWhereTheLayoutWouldNotFit) {
    const struct {
        float width, height, scale;
    } cases[] = {
        // Wide enough: the screen height decides.
        {4000.0f, 720.0f, 1.0f},
        {4000.0f, 900.0f, 1.0f},
        {4000.0f, 1080.0f, 1.2f},
        {4000.0f, 1440.0f, 1.6f},
        {4000.0f, 2160.0f, 1.6f},
        {2048.0f, 1536.0f, 1.6f}, // a tablet just fits 1280 x 720 at 1.6
        // Smaller than the 1280 x 720 the layout needs at 1: the largest scale that fits, in hundredths.
        {800.0f, 600.0f, 0.62f},
        {1024.0f, 768.0f, 0.8f},
        {1280.0f, 560.0f, 0.77f},
        {1080.0f, 2400.0f, 0.84f}, // a phone held upright
        {400.0f, 300.0f, 0.6f},    // never below 0.6
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(EditorLayout(c.height, {0.0f, 0.0f, c.width, c.height}).Scale(), c.scale)
            << c.width << " x " << c.height;
}

TEST(EditorLayout, GuiRectanglesSitInTheSafeArea) {
    // 2000 x 1080 with insets left 40, top 30, right 60, bottom 20: scale 1.2.
    const EditorLayout layout(1080.0f, {40.0f, 20.0f, 1900.0f, 1030.0f});
    EXPECT_FLOAT_EQ(layout.Top(), 30.0f);
    EXPECT_FLOAT_EQ(layout.Bottom(), 1060.0f);
    EXPECT_EQ(layout.TopBar(), (Rect{40.0f, 30.0f, 1900.0f, 132.0f}));
    EXPECT_FLOAT_EQ(layout.Dock(false).y, 1060.0f - 98.4f);
    EXPECT_FLOAT_EQ(layout.Dock(false).height, 98.4f);
    EXPECT_FLOAT_EQ(layout.Dock(true).y, 1060.0f - 228.0f);
    EXPECT_FLOAT_EQ(layout.Dock(true).height, 228.0f);
    const Rect drawer = layout.Drawer();
    EXPECT_FLOAT_EQ(drawer.x, 1940.0f - 468.0f);
    EXPECT_FLOAT_EQ(drawer.y, 162.0f);
    EXPECT_FLOAT_EQ(drawer.width, 468.0f);
    EXPECT_FLOAT_EQ(drawer.YMax(), 1060.0f - 98.4f);
}

TEST(EditorLayout, PointerBandsAreTheGuiRectanglesInScreenPoints) {
    const EditorLayout layout(1080.0f, {40.0f, 20.0f, 1900.0f, 1030.0f});
    struct Case {
        Vec2 screen; // y up
        bool drawerOpen, overGui;
    };
    // Dock below 20 + 98.4, top bar above 1050 - 132, drawer right of 1940 - 468.
    const Case cases[] = {
        {{500.0f, 118.3f}, true, true},    {{500.0f, 118.5f}, true, false},  {{500.0f, 918.0f}, true, false},
        {{500.0f, 918.1f}, true, true},    {{1472.0f, 500.0f}, true, false}, {{1472.1f, 500.0f}, true, true},
        {{1472.1f, 500.0f}, false, false}, {{1900.0f, 50.0f}, false, true},  {{-50.0f, 5000.0f}, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout.IsOverGui(c.screen, c.drawerOpen), c.overGui)
            << c.screen.x << "," << c.screen.y << " drawer " << c.drawerOpen;
    EXPECT_EQ(layout.CanvasLowerLeft(), (Vec2{40.0f, 20.0f + 98.4f}));
    EXPECT_EQ(layout.CanvasUpperRight(), (Vec2{1940.0f - 468.0f, 1050.0f - 132.0f}));
}

} // namespace
} // namespace game
