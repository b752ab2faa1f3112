// The engine model: once per fixed step, picks a power ratio and spreads drive torque over grounded wheels.
#pragma once

#include "game/domain/s0_prototype_config.hpp"
#include "game/vehicle/wheel_runtime.hpp"
#include "host/physics/rigidbody_2d.hpp"
#include "host/scene/component.hpp"
#include "host/scene/ref.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace game {

/// Lives on the vehicle's root object; the factory attaches and configures it. Power follows the demand
/// at a limited rate, and the torque never exceeds what the grounded wheels can pass to the road.
class DriveController : public host::Component {
public:
    /// Keeps the frame body and wheels as checked handles and a copy of the configuration (null: none,
    /// and the controller stays idle). Leaves the power ratio and the readings as they were.
    void Configure(host::Rigidbody2D* mainBody, std::vector<WheelRuntime> wheels, int engineCount,
                   const S0PrototypeConfig* config);

    /// One step of the model, `deltaTime` seconds long; reads the contacts of the latest physics step.
    void SimulateStep(float deltaTime);

    float PowerRatio() const { return _powerRatio; }
    int GroundedWheelCount() const { return _groundedWheelCount; }
    float LastAppliedTorque() const { return _lastAppliedTorque; }

    // The model's arithmetic, apart from the bodies, so that its regimes can be checked by number.

    /// Share of full power wanted at forward speed `speed` (backwards counts as standing), 0..1,
    /// at least 0.8 while blocked.
    static float Demand(float speed, const S0PrototypeConfig& config);
    /// Moves `power` towards `demand` by at most the rise or fall rate times `deltaTime`.
    static float Ramp(float power, float demand, float deltaTime, const S0PrototypeConfig& config);
    /// Total torque magnitude for this power, engine count and number of grounded wheels (> 0).
    static float Torque(float power, int engineCount, int groundedWheels, const S0PrototypeConfig& config);

protected:
    void FixedUpdate() override;

private:
    bool IsGrounded(const WheelRuntime& wheel) const;

    host::Ref<host::Rigidbody2D> _mainBody;
    std::vector<WheelRuntime> _wheels;
    // This step's ground test of each wheel, sized with the wheels; bytes, so a step reads and writes
    // them without the bit arithmetic of a vector<bool>.
    std::vector<std::uint8_t> _grounded;
    std::optional<S0PrototypeConfig> _config;
    int _engineCount = 0;
    int _groundMask = 1; // bit 0: the default layer, where the course and the vehicles live
    float _powerRatio = 0.0f;
    int _groundedWheelCount = 0;
    float _lastAppliedTorque = 0.0f;
};

} // namespace game
