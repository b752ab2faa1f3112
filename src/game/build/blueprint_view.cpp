// Builds the editor's picture of a design from the visual kit, in a fixed object order.
#include "game/build/blueprint_view.hpp"

#include "game/build/blueprint_operations.hpp"
#include "game/build/frame_snap.hpp"
#include "game/domain/blueprint_metrics_calculator.hpp"
#include "game/domain/node_index.hpp"
#include "game/vehicle/prototype_sprites.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/scene/scene.hpp"

#include <cmath>
#include <set>

namespace game {

namespace {

constexpr float RadiansToDegrees = 57.29578f;
constexpr float NodeDiameter = 0.18f;
constexpr float CenterOfMassDiameter = 0.24f;
const Vec2 CenterOfMassBar{0.44f, 0.045f};
const Vec2 EngineSize{0.68f, 0.5f};
const Vec2 PowerBarOffset{0.62f, 0.0f};
const Vec2 PowerBarSize{0.72f, 0.055f};
const Vec2 PowerTipOffset{1.0f, 0.0f};
constexpr float PowerTipDiameter = 0.14f;

std::string Named(const char* prefix, std::int32_t id) {
    return prefix + std::to_string(id);
}

int FirstWheelIndexWithId(const EditableBlueprint& blueprint, std::int32_t id) {
    for (std::size_t i = 0; i < blueprint.wheels.size(); ++i)
        if (blueprint.wheels[i].id == id)
            return static_cast<int>(i);
    return -1;
}

} // namespace

void BlueprintView::Rebuild(const EditableBlueprint& blueprint, const S0PrototypeConfig& config,
                            const BuildRules* rules) {
    host::Scene& scene = GetScene();
    const auto& children = Object().Children();
    for (std::size_t i = children.size(); i-- > 0;)
        if (children[i]->IsAlive())
            scene.Destroy(*children[i]);

    host::GameObject& root = Object();
    const std::set<std::int32_t> disconnected = BlueprintOperations::DisconnectedBeamIds(blueprint);
    const NodeIndex nodes(blueprint.nodes);
    for (const EditableBeam& beam : blueprint.beams) {
        const Vec2 a = nodes.PositionOrOrigin(beam.nodeA);
        const Vec2 b = nodes.PositionOrOrigin(beam.nodeB);
        const float angle = std::atan2(b.y - a.y, b.x - a.x) * RadiansToDegrees;
        const Rgba body = disconnected.contains(beam.id) ? SciFiVisuals::Danger : SciFiVisuals::BeamBody;
        SciFiVisuals::CreateBeamVisual(root, Named("Beam_", beam.id), (a + b) * 0.5f,
                                       {Distance(a, b), config.beamThickness}, angle, body, BeamOrder);
    }
    for (const EditableNode& node : blueprint.nodes)
        SciFiVisuals::CreateJointVisual(root, Named("Node_", node.id), node.position, NodeDiameter,
                                        SciFiVisuals::Cyan, NodeOrder);
    const FrameSnap frame(blueprint);
    for (const EditableWheel& wheel : blueprint.wheels) {
        Vec2 snapped;
        bool valid = frame.Snap(wheel.position, AttachTolerance, snapped);
        if (valid && rules != nullptr)
            valid = BlueprintOperations::IsWheelPositionValid(blueprint, wheel.position, wheel.size, *rules,
                                                              &config,
                                                              FirstWheelIndexWithId(blueprint, wheel.id));
        SciFiVisuals::CreateWheelVisual(root, Named("Wheel_", wheel.id), wheel.position,
                                        2.0f * config.WheelRadius(wheel.size), valid, WheelOrder);
    }
    for (const EditableEngine& engine : blueprint.engines) {
        Vec2 snapped;
        const bool valid = frame.Snap(engine.position, AttachTolerance, snapped);
        SciFiVisuals::CreateEngineVisual(root, Named("Engine_", engine.id), engine.position, EngineSize,
                                         valid, EngineOrder);
    }
    // Nodes alone weigh nothing: a design of bare nodes has no centre of mass to mark.
    if (blueprint.beams.empty() && blueprint.wheels.empty() && blueprint.engines.empty())
        return;

    const Vec2 center = BlueprintMetricsCalculator::Calculate(blueprint.ToRuntime(), config).CenterOfMass();
    SciFiVisuals::CreateJointVisual(root, "CenterOfMass", center, CenterOfMassDiameter,
                                    SciFiVisuals::CyanSoft, CenterOfMassOrder);
    AddRect("CenterOfMassCross", center, CenterOfMassBar, 0.0f, SciFiVisuals::Silver, NodeOrder);
    AddRect("CenterOfMassCrossV", center, {CenterOfMassBar.y, CenterOfMassBar.x}, 0.0f, SciFiVisuals::Silver,
            NodeOrder);
    for (const EditableEngine& engine : blueprint.engines) {
        AddRect(Named("Power_", engine.id), engine.position + PowerBarOffset, PowerBarSize, 0.0f,
                SciFiVisuals::CyanSoft, PowerOrder);
        SciFiVisuals::CreateJointVisual(root, Named("PowerTip_", engine.id), engine.position + PowerTipOffset,
                                        PowerTipDiameter, SciFiVisuals::Cyan, PowerOrder);
    }
}

host::GameObject& BlueprintView::AddRect(std::string name, Vec2 position, Vec2 size, float angle, Rgba color,
                                         int order) {
    host::GameObject& object = GetScene().CreateObject(std::move(name), &Object());
    object.SetPosition({position, 0.0f});
    object.SetRotation(angle);
    object.SetLocalScale(size);
    host::SpriteRenderer& view = object.AddComponent<host::SpriteRenderer>();
    view.SetSprite(PrototypeSprites::White());
    view.SetColor(color);
    view.SetSortingOrder(order);
    return object;
}

} // namespace game
