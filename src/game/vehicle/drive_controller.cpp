// The engines' torque each fixed step: power from speed, spread over the wheels that touch the ground.
#include "game/vehicle/drive_controller.hpp"

#include "host/time/time.hpp"

#include <algorithm>
#include <cmath>

namespace game {

void DriveController::Configure(host::Rigidbody2D* mainBody, std::vector<WheelRuntime> wheels,
                                int engineCount, const S0PrototypeConfig* config) {
    _mainBody = mainBody;
    _wheels = std::move(wheels);
    _grounded.assign(_wheels.size(), 0);
    _engineCount = engineCount;
    if (config != nullptr)
        _config = *config;
    else
        _config.reset();
    _groundMask = 1;
}

float DriveController::Demand(float speed, const S0PrototypeConfig& config) {
    const float v = std::max(speed, 0.0f);
    float demand = std::clamp((config.targetSpeed - v) / std::max(config.targetSpeed, 0.01f), 0.0f, 1.0f);
    // A car stuck at an obstacle or just pulling away gets most of the power whatever its target.
    if (v < config.blockedSpeed)
        demand = std::max(demand, 0.8f);
    return demand;
}

float DriveController::Ramp(float power, float demand, float deltaTime, const S0PrototypeConfig& config) {
    const float rate = demand > power ? config.powerRisePerSecond : config.powerFallPerSecond;
    const float step = rate * deltaTime;
    if (std::abs(demand - power) <= step)
        return demand;
    return demand > power ? power + step : power - step;
}

float DriveController::Torque(float power, int engineCount, int groundedWheels,
                              const S0PrototypeConfig& config) {
    const float torque = power * (config.baseDriveTorque * static_cast<float>(engineCount));
    return std::min(torque, config.tractionTorquePerGroundedWheel * static_cast<float>(groundedWheels));
}

bool DriveController::IsGrounded(const WheelRuntime& wheel) const {
    const host::CircleCollider2D* collider = wheel.collider.Get();
    return collider != nullptr && collider->IsTouchingLayers(_groundMask);
}

void DriveController::SimulateStep(float deltaTime) {
    host::Rigidbody2D* mainBody = _mainBody.Get();
    if (mainBody == nullptr || !_config || _engineCount <= 0)
        return;
    const S0PrototypeConfig& config = *_config;

    // Each wheel's contacts are walked once a step; the torque below goes to the same wheels. The
    // count is taken once: the host calls in the loops do not change the wheel list.
    const std::size_t wheelCount = _wheels.size();
    int groundedCount = 0;
    for (std::size_t i = 0; i < wheelCount; ++i) {
        const bool grounded = IsGrounded(_wheels[i]);
        _grounded[i] = grounded ? 1 : 0;
        groundedCount += grounded ? 1 : 0;
    }
    _groundedWheelCount = groundedCount;

    const float demand = Demand(mainBody->LinearVelocity().x, config);
    _powerRatio = Ramp(_powerRatio, demand, deltaTime, config);

    if (_groundedWheelCount == 0) {
        _lastAppliedTorque = 0.0f;
        return;
    }
    const float torque = Torque(_powerRatio, _engineCount, _groundedWheelCount, config);
    _lastAppliedTorque = torque;
    // Negative is clockwise, which rolls a wheel towards +x.
    const float perWheel = -torque / static_cast<float>(_groundedWheelCount);
    for (std::size_t i = 0; i < wheelCount; ++i)
        if (_grounded[i] != 0)
            if (host::Rigidbody2D* body = _wheels[i].body.Get())
                body->AddTorque(perWheel);
}

void DriveController::FixedUpdate() {
    SimulateStep(Host().time->FixedDeltaTime());
}

} // namespace game
