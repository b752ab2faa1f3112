// Generated textures: each is filled once and uploaded by the render device on first draw.
#include "game/ui/texture_maker.hpp"

namespace game {

namespace {

// The clamp of the rounding rule, lower bound first, so that a box too small for its radius still has
// a defined shape.
int ClampLowFirst(int value, int low, int high) {
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

} // namespace

std::shared_ptr<host::Texture2D> TextureMaker::MakeTexture(Rgba color, std::string name) {
    auto texture = std::make_shared<host::Texture2D>(1, 1, std::move(name));
    texture->SetPixel(0, 0, color);
    texture->Apply();
    return texture;
}

PixelCanvas TextureMaker::RoundedTextureCanvas(int width, int height, int radius, Rgba color) {
    PixelCanvas canvas(width, height);
    const long long r2 = static_cast<long long>(radius) * radius;
    for (int y = 0; y < canvas.Height(); ++y) {
        const long long dy = y - ClampLowFirst(y, radius, height - 1 - radius);
        for (int x = 0; x < canvas.Width(); ++x) {
            const long long dx = x - ClampLowFirst(x, radius, width - 1 - radius);
            if (dx * dx + dy * dy <= r2)
                canvas.Set(x, y, color);
        }
    }
    return canvas;
}

std::shared_ptr<host::Texture2D> TextureMaker::MakeRoundedTexture(int width, int height, int radius,
                                                                  Rgba color, std::string name) {
    return FromCanvas(RoundedTextureCanvas(width, height, radius, color), std::move(name));
}

std::shared_ptr<host::Texture2D> TextureMaker::FromCanvas(const PixelCanvas& canvas, std::string name,
                                                          host::FilterMode filter) {
    auto texture = std::make_shared<host::Texture2D>(canvas.Width(), canvas.Height(), std::move(name));
    texture->SetFilter(filter);
    texture->SetPixels(canvas.Pixels());
    texture->Apply();
    return texture;
}

} // namespace game
