// The runtime form of a design: flat beam segments, wheel and engine positions, no ids and no node graph.
// This is what the metrics, the physics assembly and the test run consume.
#pragma once

#include "game/domain/vec2.hpp"
#include "game/domain/wheel_size.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct BeamData {
    Vec2 a;
    Vec2 b;

    constexpr BeamData() = default;
    constexpr BeamData(Vec2 aEnd, Vec2 bEnd) : a(aEnd), b(bEnd) {}
    /// Euclidean distance between the two ends, metres.
    float Length() const { return Distance(a, b); }
    constexpr bool operator==(const BeamData&) const = default;
};

struct WheelData {
    Vec2 position;
    WheelSize size = WheelSize::Small;

    constexpr WheelData() = default;
    constexpr WheelData(Vec2 centre, WheelSize wheelSize) : position(centre), size(wheelSize) {}
    constexpr bool operator==(const WheelData&) const = default;
};

struct EngineData {
    Vec2 position;

    constexpr EngineData() = default;
    constexpr explicit EngineData(Vec2 centre) : position(centre) {}
    constexpr bool operator==(const EngineData&) const = default;
};

struct VehicleBlueprint {
    std::string id = "s0-standard";
    std::int32_t schemaVersion = 1;
    std::vector<BeamData> beams;
    std::vector<WheelData> wheels;
    std::vector<EngineData> engines;

    /// The fixed two-wheel vehicle of the prototype test scene ("s0-standard-two-wheel").
    static VehicleBlueprint CreateS0Standard();

    bool operator==(const VehicleBlueprint&) const = default;
};

} // namespace game
