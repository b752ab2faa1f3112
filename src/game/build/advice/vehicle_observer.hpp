// Reads a built car once per rendered frame, for the run's judge and the run's diagnosis alike.
#pragma once

#include "game/build/advice/run_diagnosis.hpp"
#include "game/build/editor/test_run_judge.hpp"

namespace host {
class Rigidbody2D;
}

namespace game {

class VehicleRuntime;

class VehicleObserver {
public:
    /// The car at run time `time`, whose frame body is `body`, each body asked once: `sample` gets
    /// what the judge reads (the frame's pose and velocity, the grounded wheels, every wheel body's
    /// position; its wheel list keeps its room), and the result is what the diagnosis reads.
    static RunObservation Read(const VehicleRuntime& vehicle, const host::Rigidbody2D& body, float time,
                               RunFrameSample& sample);
};

} // namespace game
