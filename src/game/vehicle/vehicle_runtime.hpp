// The handle of a built vehicle: its frame body, wheels and drive, filled in by the vehicle factory.
#pragma once

#include "game/vehicle/wheel_runtime.hpp"
#include "host/physics/rigidbody_2d.hpp"
#include "host/scene/component.hpp"
#include "host/scene/ref.hpp"

#include <string>
#include <vector>

namespace game {

class DriveController;

/// Sits on the vehicle's root object; destroying that object removes the whole vehicle. Everyone reads,
/// only PrototypeVehicleFactory writes.
class VehicleRuntime : public host::Component {
public:
    /// The frame body (beams and engines) whose pose and velocity describe the vehicle; null once gone.
    host::Rigidbody2D* MainBody() const { return _mainBody.Get(); }
    /// One entry per blueprint wheel, in blueprint order.
    const std::vector<WheelRuntime>& Wheels() const { return _wheels; }
    DriveController* Drive() const { return _drive.Get(); }
    const std::string& BlueprintId() const { return _blueprintId; }
    /// Frame mass (unclamped) plus every wheel body's mass.
    float TotalMass() const { return _totalMass; }

private:
    friend class PrototypeVehicleFactory;

    host::Ref<host::Rigidbody2D> _mainBody;
    std::vector<WheelRuntime> _wheels;
    host::Ref<DriveController> _drive;
    std::string _blueprintId;
    float _totalMass = 0.0f;
};

} // namespace game
