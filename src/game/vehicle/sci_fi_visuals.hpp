// The world's palette, the shaded wheel and beam sprites, and the builders of every part, course piece
// and backdrop look: small trees of tinted, scaled sprites under a given parent.
#pragma once

#include "game/domain/rgba.hpp"
#include "game/domain/vec2.hpp"
#include "host/math/affine2d.hpp"
#include "host/render/sprite.hpp"
#include "host/scene/game_object.hpp"

#include <memory>
#include <string>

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

    // Builders. Each creates one root object under `parent` (local position and rotation only) with
    // scaled, tinted sprite children, and returns the root. Positions and sizes are metres in the
    // parent's frame, angles degrees counter-clockwise; children draw at `order` plus a fixed offset.

    /// A beam of size (length, thickness) centred at `position`; a `Danger` body tints it red.
    static host::GameObject& CreateBeamVisual(host::GameObject& parent, std::string name, Vec2 position,
                                              Vec2 size, float angle, Rgba body, int order);
    /// A wheel of the given diameter; an invalid one is ringed in `Danger`.
    static host::GameObject& CreateWheelVisual(host::GameObject& parent, std::string name, Vec2 position,
                                               float diameter, bool valid, int order);
    /// An engine block of the given size; an invalid one has a `Danger` body.
    static host::GameObject& CreateEngineVisual(host::GameObject& parent, std::string name, Vec2 position,
                                                Vec2 size, bool valid, int order);
    /// A round frame joint with a pin in the `core` colour.
    static host::GameObject& CreateJointVisual(host::GameObject& parent, std::string name, Vec2 position,
                                               float diameter, Rgba core, int order);
    /// Where the looks below put their pieces instead of making objects: each piece is a sprite carried by a
    /// whole transform (in the frame the builders' positions are given in), with its piece name.
    class Pieces {
    public:
        virtual ~Pieces() = default;
        virtual void Add(const char* name, const host::Affine2D& transform,
                         const std::shared_ptr<host::Sprite>& sprite, Rgba color, int order) = 0;
    };
    // The same looks as the builders above, piece for piece and in the same order, where a picture of many
    // parts cannot afford an object per sprite.
    static void AddBeamPieces(Pieces& out, Vec2 position, Vec2 size, float angle, Rgba body, int order);
    static void AddWheelPieces(Pieces& out, Vec2 position, float diameter, bool valid, int order);
    static void AddEnginePieces(Pieces& out, Vec2 position, Vec2 size, bool valid, int order);
    static void AddJointPieces(Pieces& out, Vec2 position, float diameter, Rgba core, int order);

    /// The look of a course piece of the given size, centred on `parent`: a pillar when it is much
    /// taller than wide, otherwise a panelled deck (with hazard stripes when `hazard`).
    static host::GameObject& CreatePlatformVisual(host::GameObject& parent, std::string name, Vec2 size,
                                                  Rgba body, bool hazard, int order);
    /// The procedural workshop wall behind a course, "Workshop Backdrop".
    static host::GameObject& CreateWorkshopBackdrop(host::GameObject& parent, Vec2 center, Vec2 size,
                                                    int order);
    /// A glowing post of the given height standing on its root.
    static host::GameObject& CreateNeonPylon(host::GameObject& parent, std::string name, Vec2 position,
                                             float height, Rgba accent, int order);

private:
    static host::GameObject& CreateRoot(host::GameObject& parent, std::string name, Vec2 position,
                                        float angle);
    static host::GameObject& AddRect(host::GameObject& parent, std::string name, Vec2 position, Vec2 size,
                                     float angle, Rgba color, int order);
    static host::GameObject& AddCircle(host::GameObject& parent, std::string name, Vec2 position,
                                       float diameter, Rgba color, int order);

    static std::shared_ptr<host::Sprite> CreatePolishedWheelSprite();
    static std::shared_ptr<host::Sprite> CreatePolishedBeamSprite();

    static std::shared_ptr<host::Sprite> _polishedWheelSprite;
    static std::shared_ptr<host::Sprite> _polishedBeamSprite;
};

} // namespace game
