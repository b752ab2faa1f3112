// Every tunable number that belongs neither to a level nor to the build limits: part masses, costs, sizes
// and power, and the physics, drive and run settings. The member defaults are the values the game is built
// with; nothing in the game changes them.
#pragma once

#include "game/domain/wheel_size.hpp"

#include <string_view>

namespace game {

struct S0PrototypeConfig {
    static constexpr std::string_view AssetName = "S0PrototypeConfig";
    static constexpr std::string_view MenuPath = "Vantorel/S0 Prototype Config";

    // Frozen part parameters.
    float beamLinearMass = 1.0f;  ///< mass per metre of beam
    float beamCostPerUnit = 1.0f; ///< cost per metre of beam
    float beamThickness = 0.16f;  ///< drawn and physical beam thickness, metres
    float smallWheelRadius = 0.45f;
    float smallWheelMass = 4.0f;
    float smallWheelCost = 8.0f;
    float largeWheelRadius = 0.75f;
    float largeWheelMass = 8.0f;
    float largeWheelCost = 14.0f;
    float engineMass = 10.0f;
    float engineCost = 20.0f;
    float engineMaxPower = 100.0f;

    // Simulation.
    float fixedDeltaTime = 0.02f; ///< seconds
    float gravityScale = 1.0f;
    float targetSpeed = 5.5f; ///< metres per second
    float baseDriveTorque = 48.0f;
    float blockedSpeed = 1.2f; ///< metres per second
    float powerRisePerSecond = 2.5f;
    float powerFallPerSecond = 1.5f;
    float tractionTorquePerGroundedWheel = 24.0f;
    float wheelFriction = 1.2f;
    float bodyFriction = 0.65f;
    float linearDrag = 0.08f;
    float angularDrag = 0.45f;

    // S0 deterministic run.
    float runDuration = 12.0f; ///< seconds
    float successXFlat = 8.0f; ///< metres
    float successXSlope = 12.0f;
    float successXPit = 12.0f;
    float positionTolerance = 0.025f; ///< carried for tooling; no game rule reads it
    float velocityTolerance = 0.025f; ///< carried for tooling; no game rule reads it

    constexpr float WheelRadius(WheelSize size) const {
        return IsSmall(size) ? smallWheelRadius : largeWheelRadius;
    }
    constexpr float WheelMass(WheelSize size) const {
        return IsSmall(size) ? smallWheelMass : largeWheelMass;
    }
    constexpr float WheelCost(WheelSize size) const {
        return IsSmall(size) ? smallWheelCost : largeWheelCost;
    }
};

} // namespace game
