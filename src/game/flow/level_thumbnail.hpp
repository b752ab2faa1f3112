// The small painted diagram of a level's course on its level card: sky, grid, the course and two markers.
#pragma once

#include "game/ui/pixel_canvas.hpp"
#include "host/render/texture2d.hpp"

#include <cstdint>
#include <memory>

namespace game {

class LevelThumbnail {
public:
    static constexpr int Width = 256;
    static constexpr int Height = 144;

    /// The thumbnail texture "LevelThumb_{levelId:00}" (bilinear, edges clamped). Levels 1 to 3 have their
    /// own course; level 4 and any other id show the level-4 course.
    static std::shared_ptr<host::Texture2D> CreateLevelThumbnail(std::int32_t levelId);
    /// The painted canvas of that thumbnail.
    static PixelCanvas PaintLevelThumbnail(std::int32_t levelId);
};

} // namespace game
