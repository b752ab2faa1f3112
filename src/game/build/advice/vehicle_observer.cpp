// The car's bodies, contacts and drive, read once into one frame of the run's judgement and diagnosis.
#include "game/build/advice/vehicle_observer.hpp"

#include "game/vehicle/drive_controller.hpp"
#include "game/vehicle/vehicle_runtime.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {

// The course lives on the default layer.
constexpr int GroundMask = 1;

} // namespace

RunObservation VehicleObserver::Read(const VehicleRuntime& vehicle, const host::Rigidbody2D& body, float time,
                                     RunFrameSample& sample) {
    sample.position = body.Position();
    sample.velocity = body.LinearVelocity();
    sample.rotation = body.Rotation();
    RunObservation frame;
    frame.time = time;
    frame.position = sample.position;
    frame.velocity = sample.velocity;
    frame.rotation = sample.rotation;
    frame.lowestWheel = frame.position;
    sample.groundedWheels = 0;
    if (const DriveController* drive = vehicle.Drive()) {
        sample.groundedWheels = drive->GroundedWheelCount();
        frame.groundedWheels = sample.groundedWheels;
        frame.power = drive->PowerRatio();
    }
    // Beams and engines are the frame body's colliders; the wheels are bodies of their own.
    frame.frameOnGround = body.IsTouchingLayers(GroundMask);
    sample.wheels.clear();
    float frontX = 0.0f;
    bool first = true;
    for (const WheelRuntime& wheel : vehicle.Wheels()) {
        const host::Rigidbody2D* wheelBody = wheel.body.Get();
        if (wheelBody == nullptr)
            continue;
        const Vec2 p = wheelBody->Position();
        sample.wheels.push_back(p);
        // The diagnosis counts a wheel whose tyre is gone as no wheel at all.
        const host::CircleCollider2D* collider = wheel.collider.Get();
        if (collider == nullptr)
            continue;
        ++frame.wheels;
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
