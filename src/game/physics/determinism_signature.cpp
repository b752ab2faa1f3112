// Folding a vehicle's pose and velocity into the running hash, once per fixed step.
#include "game/physics/determinism_signature.hpp"

#include "game/vehicle/vehicle_runtime.hpp"
#include "host/physics/rigidbody_2d.hpp"

#include <cmath>
#include <limits>

namespace game {

void DeterminismSignature::Bind(VehicleRuntime* vehicle) {
    _vehicle = vehicle;
}

std::int32_t DeterminismSignature::Quantize(float value) {
    const float scaled = value * 1000.0f; // the product is taken in single precision on purpose
    const double wide = static_cast<double>(scaled);
    if (std::isnan(wide))
        return 0;
    // Ties to even, spelled out so that the result does not hang on the FPU's rounding mode.
    double rounded = std::floor(wide);
    const double fraction = wide - rounded;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0))
        rounded += 1.0;
    constexpr double Lowest = static_cast<double>(std::numeric_limits<std::int32_t>::min());
    constexpr double Highest = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    if (rounded <= Lowest)
        return std::numeric_limits<std::int32_t>::min();
    if (rounded >= Highest)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

std::uint32_t DeterminismSignature::Fold(std::uint32_t hash, std::int32_t value) {
    return (hash ^ static_cast<std::uint32_t>(value)) * Prime;
}

void DeterminismSignature::SampleStep() {
    VehicleRuntime* vehicle = _vehicle.Get();
    if (vehicle == nullptr)
        return;
    host::Rigidbody2D* body = vehicle->MainBody();
    if (body == nullptr)
        return;
    ++_fixedFrames;
    const host::Vec2 position = body->Position();
    const host::Vec2 velocity = body->LinearVelocity();
    Add(Quantize(position.x));
    Add(Quantize(position.y));
    Add(Quantize(body->Rotation()));
    Add(Quantize(velocity.x));
    Add(Quantize(velocity.y));
}

} // namespace game
