// The optional backdrop picture fitted to the camera's view: shared by every scene that shows it behind
// its course (the prototype scene and the build editor).
#pragma once

#include "host/math/rect.hpp"
#include "host/math/vec2.hpp"

namespace host {
class Camera;
class SpriteRenderer;
} // namespace host

namespace game {

class BackdropArt {
public:
    /// The optional picture's name among the game's resources.
    static constexpr const char* PictureName = "WorkshopBackdrop";

    struct Placement {
        host::Vec3 position;
        host::Vec2 scale;
    };

    /// The picture at (camera x, camera y - 0.35, 2), behind the course, scaled to fill the view's height
    /// exactly and at least its width on landscape screens; `spriteSize` is the picture's world size.
    static Placement ForView(host::Vec3 cameraPosition, float orthographicSize, host::SizeInt screenPixels,
                             host::Vec2 spriteSize);
    /// Moves and scales the renderer's object to the camera's view; nothing without a sprite.
    static void FitToView(host::SpriteRenderer& view, const host::Camera& camera);
};

} // namespace game
