// The editor's picture of the design being edited: beams, joints, wheels, engines, the centre of mass and
// a power marker per engine, with detached parts and cut-off beams in their danger look.
#pragma once

#include "game/domain/blueprint_analysis.hpp"
#include "game/domain/build_rules.hpp"
#include "game/domain/editable_blueprint.hpp"
#include "game/domain/rgba.hpp"
#include "game/domain/s0_prototype_config.hpp"
#include "game/domain/vec2.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"
#include "host/render/quad_batch_renderer.hpp"
#include "host/scene/component.hpp"
#include "host/scene/ref.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// A component on the editor's "Editable Blueprint" object. The whole picture is one quad batch on that
/// object, rebuilt from scratch on each Rebuild: a design at the reader's caps has about 20,000 sprites,
/// which as scene objects cost tens of milliseconds to make and as many to let go. The view keeps no
/// other state and never watches the design itself.
class BlueprintView : public host::Component, private SciFiVisuals::Pieces {
public:
    /// One thing drawn: a beam, a joint, a wheel, an engine, an engine's power bar or tip, or a part of the
    /// centre-of-mass marker, with the run of quads that draw it.
    struct Part {
        const char* kind = ""; // "Beam_", "Node_", ... followed by the id; a marker's whole name when id < 0
        std::int32_t id = -1;  // the design's id of the beam, node, wheel or engine
        Vec2 position;         // metres, in the view's frame (the world for the editor's view)
        float angle = 0.0f;    // degrees counter-clockwise
        std::uint32_t firstPiece = 0;
        std::uint32_t pieceCount = 0;

        /// "Beam_3", "CenterOfMass", ...
        std::string Name() const;
    };

    /// Replaces the whole picture with the picture of `blueprint`. With `rules`, wheels that overlap another
    /// wheel are drawn invalid too; without, only detached ones.
    void Rebuild(const EditableBlueprint& blueprint, const S0PrototypeConfig& config,
                 const BuildRules* rules);
    void Rebuild(const EditableBlueprint& blueprint, const S0PrototypeConfig& config) {
        Rebuild(blueprint, config, nullptr);
    }

    /// What the picture shows, in drawing-creation order.
    std::span<const Part> Parts() const { return _parts; }
    /// The part named `name` ("Beam_3"), or null.
    const Part* FindPart(std::string_view name) const;
    /// The quad of `part` that draws its piece `piece` ("PolishedBeam", "Body", "InvalidRing"; a bar or
    /// cross of a marker is its own kind), or null.
    const host::QuadBatchRenderer::Quad* FindPiece(const Part& part, std::string_view piece) const;
    /// Every quad of the picture; null before the first Rebuild.
    const host::QuadBatchRenderer* Batch() const { return _batch.Get(); }

    // Sorting orders, bottom to top.
    static constexpr int BeamOrder = 5;
    static constexpr int PowerOrder = 7;
    static constexpr int CenterOfMassOrder = 8;
    static constexpr int NodeOrder = 9;
    static constexpr int EngineOrder = 12;
    static constexpr int WheelOrder = 20;

    /// How far a part may sit from the frame and still count as attached, metres.
    static constexpr float AttachTolerance = BlueprintAnalysis::AttachTolerance;

private:
    void Add(const char* name, const host::Affine2D& transform, const std::shared_ptr<host::Sprite>& sprite,
             Rgba color, int order) override;
    /// Starts a part whose pieces are added next.
    void BeginPart(const char* kind, std::int32_t id, Vec2 position, float angle);
    /// One tinted white rectangle as a part of its own: `position` and `size` in metres, `angle` in degrees.
    void AddRect(const char* kind, std::int32_t id, Vec2 position, Vec2 size, float angle, Rgba color,
                 int order);

    host::Ref<host::QuadBatchRenderer> _batch;
    std::vector<Part> _parts;
    std::vector<const char*> _pieceNames; // one per quad of the batch
};

} // namespace game
