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
    // Every float from 2^31 up rounds to at least Highest, every one from -2^31 down to at most Lowest;
    // one test sends those and NaN aside.
    constexpr float Limit = 2147483648.0f;
    if (!(std::fabs(scaled) < Limit)) {
        if (std::isnan(scaled))
            return 0;
        return scaled > 0.0f ? std::numeric_limits<std::int32_t>::max()
                             : std::numeric_limits<std::int32_t>::min();
    }
    // Ties to even, spelled out so that the result does not hang on the FPU's rounding mode. The cast
    // truncates towards zero, and the fraction it leaves is exact in single precision.
    // The step away from zero is taken without a branch: which way a value rounds is a coin toss, and a
    // guessed wrong branch costs more than the arithmetic.
    const auto whole = static_cast<std::int32_t>(scaled);
    const float fraction = std::fabs(scaled - static_cast<float>(whole));
    const std::int32_t up = static_cast<std::int32_t>(fraction > 0.5f) |
                            (static_cast<std::int32_t>(fraction == 0.5f) & whole & 1);
    const std::int32_t away = 1 - 2 * static_cast<std::int32_t>(scaled < 0.0f);
    return whole + up * away;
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
