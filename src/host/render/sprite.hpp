// A sprite: a rectangle of a texture with a pivot and a pixels-per-unit world scale.
#pragma once

#include "host/math/rect.hpp"
#include "host/math/vec2.hpp"
#include "host/render/texture2d.hpp"

#include <memory>
#include <string>

namespace host {

struct Sprite {
    std::shared_ptr<Texture2D> texture;
    Rect rect;              // texels, origin bottom left
    Vec2 pivot{0.5f, 0.5f}; // fraction of the rectangle
    float pixelsPerUnit = 100.0f;
    std::string name;

    /// The whole texture as one sprite with its pivot at the centre.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> texture, float pixelsPerUnit,
                                               std::string name = {});
    /// Size in world units.
    Vec2 WorldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

} // namespace host
