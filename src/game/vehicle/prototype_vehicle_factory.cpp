// Assembling a vehicle from a runtime design: the frame body, hinged wheels, visuals and the drive.
#include "game/vehicle/prototype_vehicle_factory.hpp"

#include "game/domain/text_format.hpp"
#include "game/vehicle/drive_controller.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"
#include "game/vehicle/vehicle_runtime.hpp"
#include "host/physics/box_collider_2d.hpp"
#include "host/physics/circle_collider_2d.hpp"
#include "host/physics/hinge_joint_2d.hpp"
#include "host/physics/physics_material_2d.hpp"
#include "host/physics/rigidbody_2d.hpp"
#include "host/scene/scene.hpp"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace game {

namespace {

// 180 / π: atan2 returns radians, while the beam's rotation is set in degrees.
constexpr float RadiansToDegrees = 57.29578f;
constexpr float FrameJointDiameter = 0.18f;
// A frame whose parts sum to less than this, such as one without beams and engines, gets this mass
// instead.
constexpr float MinimumFrameMass = 0.1f;

/// "{0:00}": at least two digits, so index 7 is "07" and 100 stays "100".

} // namespace

// The first point of a cluster is kept as it is, not averaged with later ones, and a candidate
// exactly at the merge distance counts as new. Order of arrival is preserved, which fixes the
// numbering of the joint visuals. The scan is linear, so the cost grows with the square of the
// node count.
void PrototypeVehicleFactory::AddUniqueNode(std::vector<Vec2>& nodes, Vec2 candidate) {
    for (const Vec2& node : nodes)
        if ((node - candidate).LengthSquared() < NodeMergeDistanceSquared)
            return;
    nodes.push_back(candidate);
}

// Builds the parts in an order that matters: the frame's colliders, then its mass, then the wheels
// hinged to it, then the drive that needs both, and last the runtime's fields. The config is only
// read here and the drive keeps its own copy, so the caller's object need not outlive the call.
VehicleRuntime& PrototypeVehicleFactory::Create(host::Scene& scene, const VehicleBlueprint& blueprint,
                                                const S0PrototypeConfig& config, Vec2 position) {
    host::GameObject& root = scene.CreateObject("Vehicle_" + blueprint.id);
    root.SetLocalPosition({position.x, position.y, 0.0f});
    VehicleRuntime& runtime = root.AddComponent<VehicleRuntime>();

    // Left at the root's origin without an offset, so blueprint positions serve directly as local
    // positions of beams and engines and as hinge anchors. Moving it would separate the wheels
    // from their anchors.
    host::GameObject& frame = scene.CreateObject("MainBody", &root);
    host::Rigidbody2D& frameBody = frame.AddComponent<host::Rigidbody2D>();
    frameBody.SetGravityScale(config.gravityScale);
    frameBody.SetLinearDamping(config.linearDrag);
    frameBody.SetAngularDamping(config.angularDrag);
    frameBody.SetInterpolation(true);
    auto bodyMaterial = std::make_shared<host::PhysicsMaterial2D>(
        host::PhysicsMaterial2D{"S0_Body", config.bodyFriction, 0.0f});

    float frameMass = 0.0f;
    // Sum of position times mass over beams and engines; divided by the frame mass it gives the
    // centre of mass.
    Vec2 weighted;
    std::vector<Vec2> nodes;

    for (std::size_t i = 0; i < blueprint.beams.size(); ++i) {
        const BeamData& beam = blueprint.beams[i];
        const Vec2 midpoint = (beam.a + beam.b) * 0.5f;
        // The box is built lying along x around its midpoint and then turned. A beam from (0, 0)
        // to (1, 1) has midpoint (0.5, 0.5), angle 45 and length about 1.41. Swapping its ends
        // turns the box by half a circle, which leaves the same shape.
        const float angle = std::atan2(beam.b.y - beam.a.y, beam.b.x - beam.a.x) * RadiansToDegrees;
        const float length = beam.Length();
        const Vec2 size{length, config.beamThickness};

        host::GameObject& beamObject = scene.CreateObject(Format("Beam_{0:00}", {i}), &frame);
        beamObject.SetLocalPosition({midpoint.x, midpoint.y, 0.0f});
        beamObject.SetLocalRotation(angle);
        // The beam object has no rigid body of its own, so its collider belongs to the frame's
        // body and all beams move as one piece.
        host::BoxCollider2D& collider = beamObject.AddComponent<host::BoxCollider2D>();
        collider.SetSize(size);
        collider.SetSharedMaterial(bodyMaterial);
        SciFiVisuals::CreateBeamVisual(beamObject, "View", {0.0f, 0.0f}, size, 0.0f, SciFiVisuals::BeamBody,
                                       -1);

        // Mass depends on length alone; a change of beamThickness alters the collider and the view
        // but not the weight.
        const float beamMass = length * config.beamLinearMass;
        frameMass += beamMass;
        weighted += midpoint * beamMass;
        AddUniqueNode(nodes, beam.a);
        AddUniqueNode(nodes, beam.b);
    }

    // Runs after all beams are in, so that ends shared by several beams show one joint: a triangle
    // of three beams has six ends but three nodes.
    for (std::size_t k = 0; k < nodes.size(); ++k)
        SciFiVisuals::CreateJointVisual(frame, Format("FrameJoint_{0:00}", {k}), nodes[k], FrameJointDiameter,
                                        SciFiVisuals::Cyan, 1);

    for (std::size_t j = 0; j < blueprint.engines.size(); ++j) {
        const Vec2 p = blueprint.engines[j].position;
        host::GameObject& engineObject = scene.CreateObject(Format("Engine_{0:00}", {j}), &frame);
        engineObject.SetLocalPosition({p.x, p.y, 0.0f});
        host::BoxCollider2D& collider = engineObject.AddComponent<host::BoxCollider2D>();
        collider.SetSize(EngineSize);
        collider.SetSharedMaterial(bodyMaterial);
        SciFiVisuals::CreateEngineVisual(engineObject, "View", {0.0f, 0.0f}, EngineSize, true, 2);
        frameMass += config.engineMass;
        weighted += p * config.engineMass;
    }

    // Only now that every frame collider exists: adding colliders would reset explicit mass data.
    frameBody.SetMass(frameMass < MinimumFrameMass ? MinimumFrameMass : frameMass);
    // A beam of mass 2 centred at (0, 0) and an engine of mass 3 at (1, 0) give (3, 0) / 5, a
    // centre at (0.6, 0). The test avoids dividing by zero for a frame without mass.
    frameBody.SetCenterOfMass(frameMass > 0.0f ? weighted / frameMass : Vec2{});

    auto wheelMaterial = std::make_shared<host::PhysicsMaterial2D>(
        host::PhysicsMaterial2D{"S0_Wheel", config.wheelFriction, 0.0f});
    std::vector<WheelRuntime> wheels(blueprint.wheels.size());
    float wheelMassSum = 0.0f;
    for (std::size_t k = 0; k < blueprint.wheels.size(); ++k) {
        const WheelData& wheel = blueprint.wheels[k];
        // A child of the root, not of the frame, so that the wheel is a body of its own.
        host::GameObject& wheelObject = scene.CreateObject(Format("Wheel_{0:00}", {k}), &root);
        wheelObject.SetLocalPosition({wheel.position.x, wheel.position.y, 0.0f});
        host::Rigidbody2D& body = wheelObject.AddComponent<host::Rigidbody2D>();
        body.SetGravityScale(config.gravityScale);
        body.SetInterpolation(true);
        host::CircleCollider2D& collider = wheelObject.AddComponent<host::CircleCollider2D>();
        collider.SetRadius(config.WheelRadius(wheel.size));
        collider.SetSharedMaterial(wheelMaterial);
        // Set after the collider is added, for the same reason as the frame's mass.
        body.SetMass(config.WheelMass(wheel.size));
        SciFiVisuals::CreateWheelVisual(wheelObject, "View", {0.0f, 0.0f}, 2.0f * collider.Radius(), true,
                                        20);

        host::HingeJoint2D& hinge = wheelObject.AddComponent<host::HingeJoint2D>();
        hinge.SetConnectedBody(&frameBody);
        // Turned off before the connected anchor is given, so that the explicit position below
        // holds.
        hinge.SetAutoConfigureConnectedAnchor(false);
        hinge.SetAnchor({0.0f, 0.0f});
        // The frame body sits at the root's origin, so the wheel's blueprint position is its anchor there.
        hinge.SetConnectedAnchor(wheel.position);
        // A wheel may overlap the beams around its hub; contacts between the two joined bodies
        // would fight the hinge.
        hinge.SetEnableCollision(false);

        wheels[k] = WheelRuntime{&body, &collider, &hinge};
        wheelMassSum += body.Mass();
    }

    DriveController& drive = root.AddComponent<DriveController>();
    // The wheel list is passed as a copy because the runtime takes the original below, so this
    // call must come before that move. With no engines the drive is still attached, but its steps
    // return at once.
    drive.Configure(&frameBody, wheels, static_cast<int>(blueprint.engines.size()), &config);

    runtime._mainBody = &frameBody;
    runtime._wheels = std::move(wheels);
    runtime._drive = &drive;
    runtime._blueprintId = blueprint.id;
    runtime._totalMass = frameMass + wheelMassSum;
    return runtime;
}

} // namespace game
