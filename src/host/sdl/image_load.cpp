// Loading pictures as textures with SDL_image (PNG and JPEG files in the resource folders).
#include "host/render/image_io.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>

namespace host {

std::shared_ptr<Texture2D> LoadImageTexture(const std::filesystem::path& file, const std::string& name) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (loaded == nullptr)
        return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr)
        return nullptr;
    auto texture = std::make_shared<Texture2D>(rgba->w, rgba->h, name);
    auto pixels = texture->Pixels();
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    // Files store the top row first; textures keep the bottom row first.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&pixels[static_cast<std::size_t>(rgba->h - 1 - y) * row],
                    src + static_cast<std::size_t>(y) * rgba->pitch, row);
    SDL_FreeSurface(rgba);
    return texture;
}

} // namespace host
