// A running 32-bit fingerprint of a vehicle's trajectory, sampled once per fixed step.
#pragma once

#include "host/scene/component.hpp"
#include "host/scene/ref.hpp"

#include <cstdint>

namespace game {

class VehicleRuntime;

/// Folds the frame body's quantised pose and velocity into an FNV-1a hash every fixed step, so two
/// runs can be compared at a glance: same inputs and fixed step give the same hash after the same
/// number of steps. Millimetres, thousandths of a degree and millimetres per second are the grain.
class DeterminismSignature : public host::Component {
public:
    static constexpr std::uint32_t OffsetBasis = 2166136261u; // 0x811C9DC5
    static constexpr std::uint32_t Prime = 16777619u;

    /// Samples this vehicle from the next fixed step on; the running hash and count carry on.
    void Bind(VehicleRuntime* vehicle);

    std::uint32_t Hash() const { return _hash; }
    int FixedFrames() const { return _fixedFrames; }

    /// value × 1000 in single precision, rounded half to even (exactly), as int32.
    /// Out-of-range and non-finite products saturate (NaN gives 0) so every run agrees.
    static std::int32_t Quantize(float value);
    /// One FNV-1a step over a whole 32-bit word (its two's-complement bits).
    static std::uint32_t Fold(std::uint32_t hash, std::int32_t value);

    /// One sampling step; what FixedUpdate runs. Public so a test can step it without a loop.
    void SampleStep();

protected:
    void FixedUpdate() override { SampleStep(); }

private:
    void Add(std::int32_t value) { _hash = Fold(_hash, value); }

    host::Ref<VehicleRuntime> _vehicle;
    std::uint32_t _hash = OffsetBasis;
    int _fixedFrames = 0;
};

} // namespace game
