// The car's bodies, contacts and drive, read into one frame of the run's diagnosis.
#include "game/build/advice/vehicle_observer.hpp"

#include "game/vehicle/drive_controller.hpp"
#include "game/vehicle/vehicle_runtime.hpp"

#include <cmath>
#include <numbers>

namespace game {

namespace {

// The course lives on the default layer.
constexpr int GroundMask = 1;

} // namespace

RunObservation VehicleObserver::Observe(const VehicleRuntime& vehicle, float time) {
    RunObservation frame;
    frame.time = time;
    const host::Rigidbody2D* body = vehicle.MainBody();
    if (body == nullptr)
        return frame;
    frame.position = body->Position();
    frame.velocity = body->LinearVelocity();
    frame.rotation = body->Rotation();
    frame.lowestWheel = frame.position;
    if (const DriveController* drive = vehicle.Drive()) {
        frame.groundedWheels = drive->GroundedWheelCount();
        frame.power = drive->PowerRatio();
    }
    // Beams and engines are the frame body's colliders; the wheels are bodies of their own.
    frame.frameOnGround = body->IsTouchingLayers(GroundMask);
    float frontX = 0.0f;
    bool first = true;
    for (const WheelRuntime& wheel : vehicle.Wheels()) {
        const host::Rigidbody2D* wheelBody = wheel.body.Get();
        const host::CircleCollider2D* collider = wheel.collider.Get();
        if (wheelBody == nullptr || collider == nullptr)
            continue;
        ++frame.wheels;
        const Vec2 p = wheelBody->Position();
        const bool grounded = collider->IsTouchingLayers(GroundMask);
        if (first || p.y < frame.lowestWheel.y)
            frame.lowestWheel = p;
        if (first || p.x > frontX) {
            frontX = p.x;
            frame.frontWheelGrounded = grounded;
        }
        first = false;
        if (grounded) {
            const float radians = wheelBody->AngularVelocity() * std::numbers::pi_v<float> / 180.0f;
            frame.groundedTyreSpeed =
                std::max(frame.groundedTyreSpeed, std::fabs(radians) * collider->Radius());
        }
    }
    return frame;
}

} // namespace game
