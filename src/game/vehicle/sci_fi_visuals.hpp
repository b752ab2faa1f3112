// The world's palette, the shaded wheel and beam sprites, and the builders of every part, course piece
// and backdrop look: small trees of tinted, scaled sprites under a given parent.
#pragma once

#include "game/vehicle/rgba.hpp"
#include "host/render/sprite.hpp"

#include <memory>

namespace game {

class SciFiVisuals {
public:
    // The palette the whole game cites by name.
    static constexpr Rgba Background{0.035f, 0.065f, 0.12f, 1.0f};
    static constexpr Rgba BackdropPanel{0.055f, 0.10f, 0.17f, 0.98f};
    static constexpr Rgba BackdropPanelAlt{0.075f, 0.13f, 0.21f, 0.96f};
    static constexpr Rgba PlatformBody{0.075f, 0.10f, 0.16f, 1.0f};
    static constexpr Rgba PlatformFace{0.11f, 0.15f, 0.22f, 1.0f};
    static constexpr Rgba PlatformBevel{0.33f, 0.40f, 0.50f, 0.88f};
    static constexpr Rgba BeamBody{0.055f, 0.075f, 0.12f, 1.0f};
    static constexpr Rgba BeamFace{0.12f, 0.16f, 0.23f, 1.0f};
    static constexpr Rgba Tire{0.018f, 0.025f, 0.045f, 1.0f};
    static constexpr Rgba Rim{0.26f, 0.34f, 0.44f, 1.0f};
    static constexpr Rgba RimShadow{0.075f, 0.10f, 0.16f, 1.0f};
    static constexpr Rgba Silver{0.70f, 0.77f, 0.86f, 0.95f};
    static constexpr Rgba Cyan{0.10f, 0.72f, 1.0f, 1.0f};
    static constexpr Rgba CyanSoft{0.10f, 0.72f, 1.0f, 0.72f};
    static constexpr Rgba CyanGlow{0.10f, 0.72f, 1.0f, 0.16f};
    static constexpr Rgba Orange{1.0f, 0.34f, 0.045f, 1.0f};
    static constexpr Rgba OrangeGlow{1.0f, 0.28f, 0.02f, 0.17f};
    static constexpr Rgba Danger{1.0f, 0.12f, 0.14f, 1.0f};

    /// A shaded wheel, 256 x 256 texels, one world unit across; made once and shared.
    static const std::shared_ptr<host::Sprite>& PolishedWheelSprite();
    /// A shaded capsule lying along x, 256 x 64 texels, 4 x 1 world units; made once and shared.
    static const std::shared_ptr<host::Sprite>& PolishedBeamSprite();

private:
    static std::shared_ptr<host::Sprite> CreatePolishedWheelSprite();
    static std::shared_ptr<host::Sprite> CreatePolishedBeamSprite();

    static std::shared_ptr<host::Sprite> _polishedWheelSprite;
    static std::shared_ptr<host::Sprite> _polishedBeamSprite;
};

} // namespace game
