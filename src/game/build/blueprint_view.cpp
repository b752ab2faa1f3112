// Builds the editor's picture of a design from the visual kit, in a fixed part and piece order.
#include "game/build/blueprint_view.hpp"

#include "game/build/blueprint_operations.hpp"
#include "game/build/frame_snap.hpp"
#include "game/domain/blueprint_metrics_calculator.hpp"
#include "game/domain/node_index.hpp"
#include "game/vehicle/prototype_sprites.hpp"
#include "host/scene/game_object.hpp"

#include <cmath>
#include <set>

namespace game {

namespace {

// Converts the radians of std::atan2 to the degrees that a part's angle is stored in.
constexpr float RadiansToDegrees = 57.29578f;
constexpr float NodeDiameter = 0.18f;
constexpr float CenterOfMassDiameter = 0.24f;
const Vec2 CenterOfMassBar{0.44f, 0.045f};
const Vec2 EngineSize{0.68f, 0.5f};
const Vec2 PowerBarOffset{0.62f, 0.0f};
const Vec2 PowerBarSize{0.72f, 0.055f};
const Vec2 PowerTipOffset{1.0f, 0.0f};
constexpr float PowerTipDiameter = 0.14f;
// Sprites per part, for reserving: a joint's five, an engine's six and its power bar and tip's six.
constexpr std::size_t NodePieces = 5;
constexpr std::size_t WheelPieces = 2;
constexpr std::size_t EnginePieces = 12;

// Wheel checks want an index, but a design refers to wheels by id. With duplicate ids the earliest
// wheel wins, and an unknown id gives -1.
int FirstWheelIndexWithId(const EditableBlueprint& blueprint, std::int32_t id) {
    for (std::size_t i = 0; i < blueprint.wheels.size(); ++i)
        if (blueprint.wheels[i].id == id)
            return static_cast<int>(i);
    return -1;
}

} // namespace

std::string BlueprintView::Part::Name() const {
    return id < 0 ? std::string(kind) : kind + std::to_string(id);
}

void BlueprintView::Rebuild(const EditableBlueprint& blueprint, const S0PrototypeConfig& config,
                            const BuildRules* rules) {
    // The renderer is made on the first Rebuild and reused afterwards, so Add, which uses it
    // unchecked, may only run once this has been done.
    if (!_batch)
        _batch = &Object().AddComponent<host::QuadBatchRenderer>();
    host::QuadBatchRenderer& batch = *_batch;
    // The quads, the parts and the piece names are emptied together because a part's firstPiece
    // indexes both the batch and _pieceNames; clearing just one would pair names with the wrong
    // quads.
    batch.Clear();
    _parts.clear();
    _pieceNames.clear();
    const std::size_t parts = blueprint.beams.size() + blueprint.nodes.size() + blueprint.wheels.size() +
                              2 * blueprint.engines.size() + 3;
    // The extra joint in the node term is the centre-of-mass marker and the closing 2 are its
    // cross bars. For 4 beams, 5 nodes, 2 wheels and 1 engine this gives 4 + 30 + 4 + 12 + 2 = 52.
    const std::size_t pieces = blueprint.beams.size() + NodePieces * (blueprint.nodes.size() + 1) +
                               WheelPieces * blueprint.wheels.size() +
                               EnginePieces * blueprint.engines.size() + 2;
    _parts.reserve(parts);
    _pieceNames.reserve(pieces);
    batch.Reserve(pieces);

    // Worked out once for the whole design, so the beam loop needs only a set lookup per beam.
    const std::set<std::int32_t> disconnected = BlueprintOperations::DisconnectedBeamIds(blueprint);
    const NodeIndex nodes(blueprint.nodes);
    for (const EditableBeam& beam : blueprint.beams) {
        const Vec2 a = nodes.PositionOrOrigin(beam.nodeA);
        const Vec2 b = nodes.PositionOrOrigin(beam.nodeB);
        // A beam whose nodeB is straight above nodeA gets 90 degrees, and swapping its end nodes
        // turns the angle by 180. Coinciding ends give 0, as atan2(0, 0) does.
        const float angle = std::atan2(b.y - a.y, b.x - a.x) * RadiansToDegrees;
        const Rgba body = disconnected.contains(beam.id) ? SciFiVisuals::Danger : SciFiVisuals::BeamBody;
        const Vec2 middle = (a + b) * 0.5f;
        // BeginPart has to precede the pieces, since Add credits each quad to the last part begun.
        BeginPart("Beam_", beam.id, middle, angle);
        SciFiVisuals::AddBeamPieces(*this, middle, {Distance(a, b), config.beamThickness}, angle, body,
                                    BeamOrder);
    }
    for (const EditableNode& node : blueprint.nodes) {
        BeginPart("Node_", node.id, node.position, 0.0f);
        SciFiVisuals::AddJointPieces(*this, node.position, NodeDiameter, SciFiVisuals::Cyan, NodeOrder);
    }
    // Built once from the blueprint and shared by the wheel and engine loops.
    const FrameSnap frame = FrameSnap::ForManyPoints(blueprint);
    for (const EditableWheel& wheel : blueprint.wheels) {
        // Snap needs somewhere to write its result, but only its verdict is used: the wheel is
        // drawn where the design has it, even when it is off the frame.
        Vec2 snapped;
        bool valid = frame.Snap(wheel.position, AttachTolerance, snapped);
        // The rules are consulted only for a wheel that is attached, since a detached one is
        // already invalid.
        if (valid && rules != nullptr)
            valid = BlueprintOperations::IsWheelPositionValid(blueprint, wheel.position, wheel.size, *rules,
                                                              &config,
                                                              FirstWheelIndexWithId(blueprint, wheel.id));
        BeginPart("Wheel_", wheel.id, wheel.position, 0.0f);
        SciFiVisuals::AddWheelPieces(*this, wheel.position, 2.0f * config.WheelRadius(wheel.size), valid,
                                     WheelOrder);
    }
    for (const EditableEngine& engine : blueprint.engines) {
        Vec2 snapped;
        // Attachment alone decides an engine's look; the build rules have no say here, unlike for
        // wheels.
        const bool valid = frame.Snap(engine.position, AttachTolerance, snapped);
        BeginPart("Engine_", engine.id, engine.position, 0.0f);
        SciFiVisuals::AddEnginePieces(*this, engine.position, EngineSize, valid, EngineOrder);
    }
    // Nodes alone weigh nothing: a design of bare nodes has no centre of mass to mark.
    if (blueprint.beams.empty() && blueprint.wheels.empty() && blueprint.engines.empty())
        return;

    const Vec2 center = BlueprintMetricsCalculator::Calculate(blueprint.ToRuntime(), config).CenterOfMass();
    // The id of -1 makes the kind the complete part name, so FindPart("CenterOfMass") finds it.
    BeginPart("CenterOfMass", -1, center, 0.0f);
    SciFiVisuals::AddJointPieces(*this, center, CenterOfMassDiameter, SciFiVisuals::CyanSoft,
                                 CenterOfMassOrder);
    // The cross uses NodeOrder (9) rather than CenterOfMassOrder (8), which keeps both bars on top
    // of the marker's disc.
    AddRect("CenterOfMassCross", -1, center, CenterOfMassBar, 0.0f, SciFiVisuals::Silver, NodeOrder);
    // Swapping width and height turns the 0.44 by 0.045 bar upright without any rotation.
    AddRect("CenterOfMassCrossV", -1, center, {CenterOfMassBar.y, CenterOfMassBar.x}, 0.0f,
            SciFiVisuals::Silver, NodeOrder);
    for (const EditableEngine& engine : blueprint.engines) {
        AddRect("Power_", engine.id, engine.position + PowerBarOffset, PowerBarSize, 0.0f,
                SciFiVisuals::CyanSoft, PowerOrder);
        const Vec2 tip = engine.position + PowerTipOffset;
        BeginPart("PowerTip_", engine.id, tip, 0.0f);
        SciFiVisuals::AddJointPieces(*this, tip, PowerTipDiameter, SciFiVisuals::Cyan, PowerOrder);
    }
}

// Scans linearly and builds a name string for each part it compares. The pointer refers into
// _parts, so the next Rebuild invalidates it.
const BlueprintView::Part* BlueprintView::FindPart(std::string_view name) const {
    for (const Part& part : _parts)
        if (part.Name() == name)
            return &part;
    return nullptr;
}

// The part must come from the current picture, because its piece range indexes the present quads.
// A part with firstPiece 10 and pieceCount 5 is searched from 10 to 14.
const host::QuadBatchRenderer::Quad* BlueprintView::FindPiece(const Part& part,
                                                              std::string_view piece) const {
    const host::QuadBatchRenderer* batch = _batch.Get();
    if (batch == nullptr)
        return nullptr;
    for (std::uint32_t i = part.firstPiece; i < part.firstPiece + part.pieceCount; ++i)
        if (i < _pieceNames.size() && _pieceNames[i] == piece)
            return &batch->Quads()[i];
    return nullptr;
}

// Receives every quad, both from the SciFiVisuals helpers through the Pieces interface and from
// AddRect. Only the name's pointer is stored, so the text must outlive the picture, as a string
// literal does.
void BlueprintView::Add(const char* name, const host::Affine2D& transform,
                        const std::shared_ptr<host::Sprite>& sprite, Rgba color, int order) {
    _batch->Add(transform, sprite, color, order);
    // One name per quad, in the same order, is what lets FindPiece use a single index for both.
    _pieceNames.push_back(name);
    if (!_parts.empty())
        ++_parts.back().pieceCount;
}

void BlueprintView::BeginPart(const char* kind, std::int32_t id, Vec2 position, float angle) {
    // The part starts at the next free piece index with a count of 0, which Add then raises.
    _parts.push_back({kind, id, position, angle, static_cast<std::uint32_t>(_pieceNames.size()), 0});
}

void BlueprintView::AddRect(const char* kind, std::int32_t id, Vec2 position, Vec2 size, float angle,
                            Rgba color, int order) {
    BeginPart(kind, id, position, angle);
    // The kind doubles as the piece name, so this part has exactly one piece, found under its own
    // kind.
    Add(kind, host::Affine2D::FromTrs(position, angle, size), PrototypeSprites::White(), color, order);
}

} // namespace game
