// Reads what the run's diagnosis needs of a built car at one rendered frame.
#pragma once

#include "game/build/advice/run_diagnosis.hpp"

namespace game {

class VehicleRuntime;

class VehicleObserver {
public:
    /// The car's frame at run time `time`; a car without a frame body reads as standing at the origin.
    static RunObservation Observe(const VehicleRuntime& vehicle, float time);
};

} // namespace game
