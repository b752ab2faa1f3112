// The small painted course diagrams on the level cards, and the pixel brushes they are painted with.
#pragma once

#include "game/domain/vec2.hpp"
#include "game/vehicle/rgba.hpp"
#include "host/render/texture2d.hpp"

#include <cstdint>
#include <memory>
#include <span>

namespace game {

inline constexpr int ThumbnailWidth = 256;
inline constexpr int ThumbnailHeight = 144;

/// Canvases are `width` × `height` colours, row-major, row 0 at the bottom; pixel (x, y) stands at the
/// integer point (x, y). Both brushes skip what falls outside the canvas.

/// Fills left ≤ x < right, bottom ≤ y < top.
void PaintRect(std::span<Rgba> pixels, int width, int height, int left, int bottom, int right, int top,
               Rgba color);
/// Fills the capsule of `thickness` around the segment `start`–`end`.
void PaintLine(std::span<Rgba> pixels, int width, int height, Vec2 start, Vec2 end, float thickness,
               Rgba color);

/// The course diagram of a level as a 256 × 144 texture named "LevelThumb_{0:00}"; ids other than 1–3
/// show level 4's course.
std::shared_ptr<host::Texture2D> CreateLevelThumbnail(std::int32_t levelId);

} // namespace game
