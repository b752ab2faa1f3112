// The GUI's generated textures: flat 1 x 1 colours, rounded boxes, and textures made from a painted
// canvas. They are run-time objects, shared by the styles that show them and never saved.
#pragma once

#include "game/domain/rgba.hpp"
#include "game/ui/pixel_canvas.hpp"
#include "host/render/texture2d.hpp"

#include <memory>
#include <string>

namespace game {

class TextureMaker {
public:
    /// A 1 x 1 texture holding the colour.
    static std::shared_ptr<host::Texture2D> MakeTexture(Rgba color, std::string name = {});
    /// width × height, bilinear; a pixel takes the colour when dx² + dy² ≤ radius², with
    /// dx = x − clamp(x, radius, width − 1 − radius) and dy likewise, else transparent black. Hard edges.
    /// Where the radius leaves no straight middle (radius > (width − 1) / 2) the clamp takes its lower
    /// bound below it and its upper bound from there on.
    static std::shared_ptr<host::Texture2D> MakeRoundedTexture(int width, int height, int radius, Rgba color,
                                                               std::string name = {});
    /// The canvas as a texture of the same size; edges clamp.
    static std::shared_ptr<host::Texture2D> FromCanvas(const PixelCanvas& canvas, std::string name,
                                                       host::FilterMode filter = host::FilterMode::Bilinear);
    /// The rounded texture's canvas, for its pixel rule alone.
    static PixelCanvas RoundedTextureCanvas(int width, int height, int radius, Rgba color);
};

} // namespace game
