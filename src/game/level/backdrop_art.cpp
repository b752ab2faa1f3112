// Fitting the backdrop picture to the camera's view.
#include "game/level/backdrop_art.hpp"

#include "host/render/camera.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/scene/game_object.hpp"

#include <algorithm>

namespace game {

BackdropArt::Placement BackdropArt::ForView(host::Vec3 cameraPosition, float orthographicSize,
                                            host::SizeInt screenPixels, host::Vec2 spriteSize) {
    const float width = static_cast<float>(screenPixels.width);
    const float height = static_cast<float>(screenPixels.height);
    const float aspect = width / std::max(height, 1.0f);
    const float viewHeight = 2.0f * orthographicSize;
    return {{cameraPosition.x, cameraPosition.y - 0.35f, 2.0f},
            {viewHeight * std::max(aspect, 1.0f) / spriteSize.x, viewHeight / spriteSize.y}};
}

void BackdropArt::FitToView(host::SpriteRenderer& view, const host::Camera& camera) {
    if (!view.GetSprite())
        return;
    // The camera maps through the scene's screen, so this is the screen's size in pixels.
    const Placement placement = ForView(camera.Object().Position(), camera.OrthographicSize(),
                                        camera.PixelSize(), view.GetSprite()->WorldSize());
    view.Object().SetPosition(placement.position);
    view.Object().SetLocalScale(placement.scale);
}

} // namespace game
