// The paint primitives at the pixels where their rules bite: exclusive upper bounds, inclusive distances,
// clipping at the canvas edges.
#include "game/ui/pixel_canvas.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

constexpr Rgba Clear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr Rgba Ink{1.0f, 0.5f, 0.25f, 1.0f};

// Counts the pixels that differ from Clear, so the exact totals below also catch stray paint at
// places no At check looks at.
int Painted(const PixelCanvas& canvas) {
    int count = 0;
    for (const Rgba& c : canvas.Pixels())
        count += c == Clear ? 0 : 1;
    return count;
}

TEST(PixelCanvasTest, StartsTransparentBlackWithRowZeroAtTheBottom) {
    PixelCanvas canvas(4, 3);
    EXPECT_EQ(canvas.Pixels().size(), 12u);
    EXPECT_EQ(Painted(canvas), 0);
    canvas.Set(1, 2, Ink);
    // Pixels are stored row by row: column 1 of row 2 in a canvas 4 wide is index 2 * 4 + 1 = 9.
    EXPECT_EQ(canvas.Pixels()[2 * 4 + 1], Ink);
}

TEST(PixelCanvasTest, RectsExcludeTheirRightAndTopAndClipToTheCanvas) {
    PixelCanvas canvas = PixelCanvas::Square(8);
    // Columns 2, 3 and 4 of row 3 are painted, which makes the three pixels counted next.
    canvas.PaintRect(2, 3, 5, 4, Ink);
    EXPECT_EQ(Painted(canvas), 3);
    EXPECT_EQ(canvas.At(2, 3), Ink);
    EXPECT_EQ(canvas.At(4, 3), Ink);
    EXPECT_EQ(canvas.At(5, 3), Clear);
    EXPECT_EQ(canvas.At(2, 4), Clear);

    PixelCanvas empty = PixelCanvas::Square(8);
    empty.PaintRect(5, 0, 5, 8, Ink); // right = left
    empty.PaintRect(6, 0, 2, 8, Ink); // right < left
    empty.PaintRect(-20, -20, -10, -10, Ink);
    EXPECT_EQ(Painted(empty), 0);

    PixelCanvas clipped = PixelCanvas::Square(8);
    // Clipping leaves columns 0 to 7 and rows 0 and 1, so 8 * 2 = 16 pixels.
    clipped.PaintRect(-3, -3, 100, 2, Ink);
    EXPECT_EQ(Painted(clipped), 16);
}

TEST(PixelCanvasTest, CirclesIncludeTheRadiusButNotTheirLastColumnAndRow) {
    PixelCanvas canvas = PixelCanvas::Square(16);
    // The painted box runs from 5 up to but not including 11 on both axes. Both ends are exactly 3
    // from the centre, yet only the low one is painted, because the box cuts off the high one
    // before the distance counts.
    canvas.PaintCircle(8, 8, 3, Ink);
    EXPECT_EQ(canvas.At(8, 8), Ink);
    EXPECT_EQ(canvas.At(5, 8), Ink) << "distance 3 at the low column is inside";
    EXPECT_EQ(canvas.At(8, 5), Ink);
    EXPECT_EQ(canvas.At(11, 8), Clear) << "column ceil(cx + r) is outside the painted box";
    EXPECT_EQ(canvas.At(8, 11), Clear);
    EXPECT_EQ(canvas.At(6, 6), Ink);   // 8 ≤ 9
    EXPECT_EQ(canvas.At(5, 6), Clear); // 13 > 9

    PixelCanvas outside = PixelCanvas::Square(16);
    outside.PaintCircle(-10, 5, 4, Ink);
    outside.PaintCircle(40, 40, 20, Ink); // its box reaches the canvas, its disc does not
    EXPECT_EQ(Painted(outside), 0);
}

TEST(PixelCanvasTest, LinesAreCapsulesClippedNotWrapped) {
    PixelCanvas canvas = PixelCanvas::Square(16);
    // Half the width is 2, so the box covers columns 0 to 13 and rows 6 to 9. Inside it a pixel is
    // inked when its squared distance to the segment is at most 4: (13, 9) is 1 past the end and 1
    // above the axis, 1 + 1 = 2.
    canvas.PaintLine({2, 8}, {12, 8}, 4, Ink);
    EXPECT_EQ(canvas.At(7, 6), Ink) << "half the width from the axis";
    EXPECT_EQ(canvas.At(7, 10), Clear) << "row ceil(8 + 2) is outside the painted box";
    EXPECT_EQ(canvas.At(7, 9), Ink);
    EXPECT_EQ(canvas.At(0, 8), Ink) << "the round cap at the start";
    EXPECT_EQ(canvas.At(1, 6), Clear); // 1 + 4 > 4
    EXPECT_EQ(canvas.At(14, 8), Clear) << "column ceil(12 + 2) is outside the painted box";
    EXPECT_EQ(canvas.At(13, 9), Ink);

    // A zero-length line is a disc about its start.
    PixelCanvas dot = PixelCanvas::Square(16);
    // The half width is 1. Of the four pixels in the box, (4, 4) has squared distance 2 and stays
    // clear.
    dot.PaintLine({5, 5}, {5, 5}, 2, Ink);
    EXPECT_EQ(Painted(dot), 3); // the box is [4, 6) both ways: (4, 5), (5, 4) and (5, 5)
}

TEST(PixelCanvasTest, AThickLineAtTheLeftEdgePaintsNothingAtTheRight) {
    PixelCanvas canvas(32, 8);
    // The box starts at column -5. Without clipping, (-5, 4) would be index 4 * 32 - 5 = 123,
    // which is column 27 of row 3; the loop therefore looks for ink far to the right.
    canvas.PaintLine({-2, 4}, {1, 4}, 6, Ink);
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 32; ++x)
            ASSERT_EQ(canvas.At(x, y), Clear) << x << "," << y;
    EXPECT_EQ(canvas.At(0, 4), Ink);
    EXPECT_EQ(canvas.At(3, 4), Ink);
    EXPECT_EQ(canvas.At(4, 4), Clear) << "column ceil(1 + 3) is outside, though at the half width";
}

} // namespace
} // namespace game
