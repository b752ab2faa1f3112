// The level thumbnails, painted in order: sky, grid, the level's course, the markers. Later strokes
// replace earlier ones; nothing is blended.
#include "game/flow/level_thumbnail.hpp"

#include "game/domain/text_format.hpp"
#include "game/flow/front_end_styles.hpp"
#include "game/ui/texture_maker.hpp"

namespace game {

namespace {

// Paints a level's course into a pixel canvas and turns that into a texture. PaintLevelThumbnail
// builds the palette and runs the painters from back to front, each replacing what lies under it,
// so their order decides what stays visible. Coordinates are texels of the 256 by 144 picture with
// y upwards, written as plain numbers, so a change of size means redrawing the courses.
struct Palette {
    Rgba ground = FrontEndStyles::Hex("#101B2B");
    Rgba edge = FrontEndStyles::Hex("#7D8DA0");
    Rgba accent = FrontEndStyles::Hex("#17B8FF");
    Rgba orange = FrontEndStyles::Hex("#FF7417");
    // The low alpha is written into the texel as it is, not mixed with the sky, so the grid stays
    // translucent in the finished texture.
    Rgba grid{0.18f, 0.55f, 0.75f, 0.16f};
};

void PaintSky(PixelCanvas& c) {
    const Rgba low = FrontEndStyles::Hex("#091827");
    const Rgba high = FrontEndStyles::Hex("#244969");
    for (int y = 0; y < c.Height(); ++y) {
        // 143 is Height − 1: the bottom row is exactly `low` and the top row exactly `high`.
        const float t = static_cast<float>(y) / 143.0f;
        const Rgba row{low.r + (high.r - low.r) * t, low.g + (high.g - low.g) * t,
                       low.b + (high.b - low.b) * t, low.a + (high.a - low.a) * t};
        for (int x = 0; x < c.Width(); ++x)
            c.Set(x, y, row);
    }
}

// The upright lines start at y = 30, the top of the level-1 ground, and leave the band below free.
void PaintGrid(PixelCanvas& c, Rgba color) {
    for (int x = 0; x <= 224; x += 32)
        c.PaintRect(x, 30, x + 1, 144, color);
    for (int y : {48, 76, 104, 132})
        c.PaintRect(0, y, 256, y + 1, color);
}

void PaintCourse(PixelCanvas& c, std::int32_t levelId, const Palette& p) {
    switch (levelId) {
    case 1:
        c.PaintRect(0, 14, 256, 30, p.ground);
        // Overlaps the ground by one row so that no sky shows between them.
        c.PaintRect(0, 29, 256, 33, p.edge);
        c.PaintLine({86, 32}, {118, 51}, 8, p.ground);
        c.PaintLine({118, 51}, {151, 32}, 8, p.ground);
        c.PaintLine({88, 36}, {118, 54}, 2, p.orange);
        c.PaintLine({118, 54}, {149, 36}, 2, p.accent);
        break;
    case 2:
        c.PaintRect(0, 14, 70, 31, p.ground);
        // The ramp reaches into both flats, from 66 under the 70 edge to 160 past the 154 edge,
        // which hides its ends.
        c.PaintLine({66, 28}, {160, 78}, 16, p.ground);
        c.PaintRect(154, 63, 256, 81, p.ground);
        c.PaintLine({68, 36}, {160, 84}, 3, p.orange);
        c.PaintRect(158, 80, 256, 84, p.edge);
        break;
    case 3:
        c.PaintRect(0, 14, 104, 31, p.ground);
        c.PaintRect(148, 14, 256, 31, p.ground);
        c.PaintRect(0, 29, 104, 33, p.edge);
        c.PaintRect(148, 29, 256, 33, p.edge);
        // The posts go on after the banks and lap over the edges of the gap, which runs from 104
        // to 148.
        c.PaintRect(100, 13, 105, 42, p.orange);
        c.PaintRect(147, 13, 152, 42, p.orange);
        c.PaintLine({160, 32}, {185, 46}, 7, p.ground);
        c.PaintLine({185, 46}, {211, 32}, 7, p.ground);
        break;
    // Level 4 has no case of its own and arrives here with every unknown id.
    default:
        c.PaintRect(0, 14, 54, 31, p.ground);
        c.PaintLine({50, 28}, {88, 57}, 12, p.ground);
        c.PaintRect(84, 48, 133, 61, p.ground);
        c.PaintLine({129, 57}, {168, 29}, 12, p.ground);
        c.PaintLine({164, 28}, {201, 66}, 12, p.ground);
        c.PaintRect(197, 57, 256, 70, p.ground);
        c.PaintLine({52, 34}, {88, 62}, 2, p.orange);
        c.PaintLine({165, 34}, {201, 72}, 2, p.accent);
        break;
    }
}

} // namespace

PixelCanvas LevelThumbnail::PaintLevelThumbnail(std::int32_t levelId) {
    const Palette palette;
    PixelCanvas canvas(Width, Height);
    PaintSky(canvas);
    PaintGrid(canvas, palette.grid);
    PaintCourse(canvas, levelId, palette);
    // The markers come last: in level 1 both lie inside the ground band and would vanish under it.
    canvas.PaintRect(18, 18, 62, 21, palette.accent);
    canvas.PaintRect(190, 18, 233, 21, palette.accent);
    return canvas;
}

std::shared_ptr<host::Texture2D> LevelThumbnail::CreateLevelThumbnail(std::int32_t levelId) {
    return TextureMaker::FromCanvas(PaintLevelThumbnail(levelId), Format("LevelThumb_{0:00}", {levelId}));
}

} // namespace game
