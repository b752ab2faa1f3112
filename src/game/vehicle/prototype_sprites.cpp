// The shared white square and disc sprites, made once and kept for the life of the game.
#include "game/vehicle/prototype_sprites.hpp"

#include <cmath>

namespace game {

std::shared_ptr<host::Sprite> PrototypeSprites::_white;
std::shared_ptr<host::Sprite> PrototypeSprites::_circle;

const std::shared_ptr<host::Sprite>& PrototypeSprites::White() {
    if (!_white)
        _white = CreateWhite();
    return _white;
}

const std::shared_ptr<host::Sprite>& PrototypeSprites::Circle() {
    if (!_circle)
        _circle = CreateCircle();
    return _circle;
}

std::shared_ptr<host::Sprite> PrototypeSprites::CreateWhite() {
    auto texture = std::make_shared<host::Texture2D>(1, 1, "S0_White");
    texture->SetFilter(host::FilterMode::Point);
    texture->SetPixel(0, 0, {1.0f, 1.0f, 1.0f, 1.0f});
    texture->Apply();
    return host::Sprite::FromTexture(std::move(texture), 1.0f, "S0_White");
}

std::shared_ptr<host::Sprite> PrototypeSprites::CreateCircle() {
    constexpr int Size = 64;
    constexpr float Centre = 31.5f;
    constexpr float Radius = 30.08f;
    auto texture = std::make_shared<host::Texture2D>(Size, Size, "S0_Circle");
    texture->SetFilter(host::FilterMode::Bilinear);
    for (int i = 0; i < Size; ++i) {
        for (int j = 0; j < Size; ++j) {
            const float dy = static_cast<float>(i) - Centre;
            const float dx = static_cast<float>(j) - Centre;
            // A hard edge: bilinear filtering softens it once the disc is scaled on screen.
            const bool inside = std::sqrt(dy * dy + dx * dx) <= Radius;
            texture->SetPixel(j, i, inside ? host::Color{1.0f, 1.0f, 1.0f, 1.0f} : host::Color{0, 0, 0, 0});
        }
    }
    texture->Apply();
    return host::Sprite::FromTexture(std::move(texture), static_cast<float>(Size), "S0_Circle");
}

} // namespace game
