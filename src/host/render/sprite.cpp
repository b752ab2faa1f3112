// Sprites cut from textures: their rectangle, pivot and world size.
#include "host/render/sprite.hpp"

namespace host {

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture, float pixelsPerUnit,
                                            std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    sprite->texture = std::move(texture);
    sprite->pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    sprite->name = std::move(name);
    return sprite;
}

} // namespace host
