// Each playable level's course painted small, for its card on the level page.
#include "game/flow/level_thumbnails.hpp"

#include "game/domain/text_format.hpp"
#include "game/flow/s2_front_end_styles.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

namespace {

// Paints a course into an array of colours and uploads it as a texture. CreateLevelThumbnail owns
// the sequence: sky and grid, the course for the id, two markers, then the upload. Canvas holds
// the pixels and passes its fixed size to the free functions PaintRect and PaintLine, which do the
// clipping and overwrite without blending, so a later stroke hides an earlier one.
struct ThumbnailColours {
    Rgba ground = Hex("#101B2B");
    Rgba edge = Hex("#7D8DA0");
    Rgba accent = Hex("#17B8FF");
    Rgba orange = Hex("#FF7417");
    Rgba grid{0.18f, 0.55f, 0.75f, 0.16f};
    Rgba skyLow = Hex("#091827");
    Rgba skyHigh = Hex("#244969");
};

// Owns the pixels row by row, bottom row first: texel (x, y) is at y × ThumbnailWidth + x.
class Canvas {
public:
    Canvas() : _pixels(static_cast<std::size_t>(ThumbnailWidth) * ThumbnailHeight) {}

    void Rect(int left, int bottom, int right, int top, Rgba color) {
        PaintRect(_pixels, ThumbnailWidth, ThumbnailHeight, left, bottom, right, top, color);
    }
    void Line(Vec2 start, Vec2 end, float thickness, Rgba color) {
        PaintLine(_pixels, ThumbnailWidth, ThumbnailHeight, start, end, thickness, color);
    }
    // A view, not a copy: it must not outlive the canvas.
    std::span<Rgba> Pixels() { return _pixels; }

private:
    std::vector<Rgba> _pixels;
};

void PaintSkyAndGrid(Canvas& canvas, const ThumbnailColours& c) {
    for (int y = 0; y < ThumbnailHeight; ++y) {
        // 143 is the last row's index, so k runs from 0 to exactly 1 over the 144 rows.
        const float k = static_cast<float>(y) / 143.0f;
        const Rgba row{
            c.skyLow.r + (c.skyHigh.r - c.skyLow.r) * k, c.skyLow.g + (c.skyHigh.g - c.skyLow.g) * k,
            c.skyLow.b + (c.skyHigh.b - c.skyLow.b) * k, c.skyLow.a + (c.skyHigh.a - c.skyLow.a) * k};
        canvas.Rect(0, y, ThumbnailWidth, y + 1, row);
    }
    // Painted over the sky and before the course, which then covers the grid wherever there is
    // ground.
    for (int x = 0; x <= 224; x += 32)
        canvas.Rect(x, 30, x + 1, 144, c.grid);
    for (int y : {48, 76, 104, 132})
        canvas.Rect(0, y, 256, y + 1, c.grid);
}

void PaintCourse(Canvas& canvas, std::int32_t levelId, const ThumbnailColours& c) {
    switch (levelId) {
    case 1:
        canvas.Rect(0, 14, 256, 30, c.ground);
        // Starts one row inside the ground, at 29, and paints rows 29 to 32, so the surface line
        // joins without a gap.
        canvas.Rect(0, 29, 256, 33, c.edge);
        canvas.Line({86, 32}, {118, 51}, 8, c.ground);
        canvas.Line({118, 51}, {151, 32}, 8, c.ground);
        canvas.Line({88, 36}, {118, 54}, 2, c.orange);
        canvas.Line({118, 54}, {149, 36}, 2, c.accent);
        break;
    case 2:
        canvas.Rect(0, 14, 70, 31, c.ground);
        canvas.Line({66, 28}, {160, 78}, 16, c.ground);
        canvas.Rect(154, 63, 256, 81, c.ground);
        canvas.Line({68, 36}, {160, 84}, 3, c.orange);
        // Painted after the orange line, whose end at (160, 84) it partly covers, so the flat's
        // edge stays unbroken.
        canvas.Rect(158, 80, 256, 84, c.edge);
        break;
    case 3:
        canvas.Rect(0, 14, 104, 31, c.ground);
        canvas.Rect(148, 14, 256, 31, c.ground);
        canvas.Rect(0, 29, 104, 33, c.edge);
        canvas.Rect(148, 29, 256, 33, c.edge);
        // Each post straddles the end of a bank: 100 to 105 over the one ending at 104, 147 to 152
        // over the one starting at 148.
        canvas.Rect(100, 13, 105, 42, c.orange);
        canvas.Rect(147, 13, 152, 42, c.orange);
        canvas.Line({160, 32}, {185, 46}, 7, c.ground);
        canvas.Line({185, 46}, {211, 32}, 7, c.ground);
        break;
    default:
        canvas.Rect(0, 14, 54, 31, c.ground);
        canvas.Line({50, 28}, {88, 57}, 12, c.ground);
        canvas.Rect(84, 48, 133, 61, c.ground);
        canvas.Line({129, 57}, {168, 29}, 12, c.ground);
        canvas.Line({164, 28}, {201, 66}, 12, c.ground);
        canvas.Rect(197, 57, 256, 70, c.ground);
        canvas.Line({52, 34}, {88, 62}, 2, c.orange);
        canvas.Line({165, 34}, {201, 72}, 2, c.accent);
        break;
    }
}

} // namespace

// Left and bottom are included, right and top are not, so rectangles sharing a border neither
// overlap nor leave a gap. Bounds are clipped to the picture, and an empty or reversed rectangle
// paints nothing. `pixels` must hold width × height entries, because only the coordinates are
// checked.
void PaintRect(std::span<Rgba> pixels, int width, int height, int left, int bottom, int right, int top,
               Rgba color) {
    const int x1 = std::min(width, right);
    const int y1 = std::min(height, top);
    for (int y = std::max(0, bottom); y < y1; ++y)
        for (int x = std::max(0, left); x < x1; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] = color;
}

// Paints the texels whose distance to the segment is at most half the thickness, which gives the
// line round ends. A texel is measured at its integer coordinates, not at its centre.
void PaintLine(std::span<Rgba> pixels, int width, int height, Vec2 start, Vec2 end, float thickness,
               Rgba color) {
    const float h = thickness * 0.5f;
    // Only the box around the line is searched, clipped to the picture so that the index below
    // stays valid. From (86, 32) to (118, 51) at thickness 8, h is 4 and the loops visit x 82 to
    // 121 and y 28 to 54.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(start.x, end.x) - h)));
    const int x1 = std::min(width, static_cast<int>(std::ceil(std::max(start.x, end.x) + h)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(start.y, end.y) - h)));
    const int y1 = std::min(height, static_cast<int>(std::ceil(std::max(start.y, end.y) + h)));
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    const float lengthSquared = dx * dx + dy * dy;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float t = 0.0f;
            // Equal ends leave t at 0 and give a disc instead of a division by zero. Otherwise t
            // is the place of the nearest point along the segment, and the clamp holds it between
            // the ends.
            if (lengthSquared > 0.0f)
                t = std::clamp(((x - start.x) * dx + (y - start.y) * dy) / lengthSquared, 0.0f, 1.0f);
            const float ex = x - (start.x + t * dx);
            const float ey = y - (start.y + t * dy);
            // Squares are compared, so no root is needed. On the line above, texel (90, 36) has t
            // ≈ 0.147 and a squared distance of about 1.95, well under 16, and is painted.
            if (ex * ex + ey * ey <= h * h)
                pixels[static_cast<std::size_t>(y) * width + x] = color;
        }
}

// Each call paints from scratch and returns a new texture; keeping it is up to the caller.
std::shared_ptr<host::Texture2D> CreateLevelThumbnail(std::int32_t levelId) {
    const ThumbnailColours colours;
    Canvas canvas;
    PaintSkyAndGrid(canvas, colours);
    PaintCourse(canvas, levelId, colours);
    canvas.Rect(18, 18, 62, 21, colours.accent);
    canvas.Rect(190, 18, 233, 21, colours.accent);

    auto texture = std::make_shared<host::Texture2D>(ThumbnailWidth, ThumbnailHeight,
                                                     Format("LevelThumb_{0:00}", {levelId}));
    texture->SetFilter(host::FilterMode::Bilinear);
    // `canvas` lives until the return, so the view stays valid through the upload; Apply follows
    // once the pixels are in place.
    texture->SetPixels(canvas.Pixels());
    texture->Apply();
    return texture;
}

} // namespace game
