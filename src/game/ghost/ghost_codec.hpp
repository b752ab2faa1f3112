// The stored form of a ghost: a version byte, a CRC-32 and the deflated samples, each pose as its
// difference from the pose its two predecessors predict. The reader trusts nothing: a damaged or foreign
// ghost is refused whole with a reason and costs bounded work.
#pragma once

#include "game/ghost/ghost_run.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct GhostReadResult {
    std::optional<GhostRun> run;
    std::string error;
    explicit operator bool() const { return run.has_value(); }
};

class GhostCodec {
public:
    static constexpr std::uint8_t Version = 1;
    static constexpr std::int32_t StepsPerMetre = 1000;
    static constexpr std::int32_t StepsPerDegree = 10;
    static constexpr std::int32_t StepsPerSecond = 1000;
    /// A run far longer than any level's time limit.
    static constexpr float MaxDuration = 600.0f;
    static constexpr float MinSampleInterval = 0.02f;
    static constexpr std::size_t MaxFrames = 30000;
    static constexpr std::size_t MaxWheels = 6;
    static constexpr std::size_t MaxBeams = 60;
    static constexpr std::size_t MaxCheckpoints = 32;
    static constexpr float MaxCoordinate = 10000.0f; ///< metres
    static constexpr float MaxAngle = 1.0e6f;        ///< degrees, a wheel spinning for ten minutes
    /// Unpacked samples; a longest run takes a small fraction.
    static constexpr std::size_t MaxUnpackedBytes = 2 << 20;

    /// How the samples are packed. A ghost that travels in a share code is packed as small as it goes; the
    /// one stored at a run's finish is only wrapped, as a stream of stored blocks that reads the same, for
    /// that frame's sake: compressing two kilobytes of samples costs more than a hundred fixed steps.
    enum class Packing : std::uint8_t { Smallest, Quick };

    /// The packed ghost; empty when `run` breaks the caps above (which no recorded run does).
    static std::vector<std::uint8_t> Write(const GhostRun& run, Packing packing = Packing::Smallest);
    static GhostReadResult Read(std::span<const std::uint8_t> bytes);

    /// The packed ghost as text for the preference store (the share code's alphabet), and back.
    static std::string ToText(std::span<const std::uint8_t> bytes);
    static std::optional<std::vector<std::uint8_t>> FromText(std::string_view text);

    /// A value on the ghost's lattice, as the recorder keeps it. Inline: the recorder rounds every pose
    /// of every sample.
    static float Metres(float value) {
        return LatticeValue(LatticeSteps(value, StepsPerMetre), StepsPerMetre);
    }
    static float Degrees(float value) {
        return LatticeValue(LatticeSteps(value, StepsPerDegree), StepsPerDegree);
    }
    static float Seconds(float value) {
        return LatticeValue(LatticeSteps(value, StepsPerSecond), StepsPerSecond);
    }
    /// A value's whole number of lattice steps (`perUnit` to the unit), as the stored form writes it, and
    /// such a number as a value again.
    static std::int64_t LatticeSteps(float value, std::int32_t perUnit) {
        return static_cast<std::int64_t>(std::rint(static_cast<double>(value) * perUnit));
    }
    static float LatticeValue(std::int64_t steps, std::int32_t perUnit) {
        return static_cast<float>(steps) / static_cast<float>(perUnit);
    }
};

} // namespace game
