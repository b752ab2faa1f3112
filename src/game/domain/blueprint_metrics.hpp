// What a design weighs, costs and delivers, and where its centre of mass lies.
#pragma once

#include "game/domain/vec2.hpp"

namespace game {

class BlueprintMetrics {
public:
    constexpr BlueprintMetrics(float mass, float cost, float power, Vec2 centerOfMass)
        : _mass(mass), _cost(cost), _power(power), _centerOfMass(centerOfMass) {}

    /// Total mass of beams, wheels and engines.
    constexpr float Mass() const { return _mass; }
    /// Total cost in budget units.
    constexpr float Cost() const { return _cost; }
    /// Total engine power.
    constexpr float Power() const { return _power; }
    /// Mass-weighted mean position, world metres; (0, 0) for a massless design.
    constexpr Vec2 CenterOfMass() const { return _centerOfMass; }

    constexpr bool operator==(const BlueprintMetrics&) const = default;

private:
    float _mass;
    float _cost;
    float _power;
    Vec2 _centerOfMass;
};

} // namespace game
