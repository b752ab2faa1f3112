// The ghosts of a test run: records the run being driven and replays the level's best run beside it,
// with the time delta at each checkpoint. It reads the vehicle's bodies and never touches them, so the
// run goes exactly as it would without it.
#pragma once

#include "game/domain/s0_prototype_config.hpp"
#include "game/domain/vehicle_blueprint.hpp"
#include "game/ghost/ghost_recorder.hpp"
#include "game/ghost/ghost_replay.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace game {

class VehicleRuntime;

class RunGhost {
public:
    /// A fresh recording of the car launched as `launch` (the form its bodies were built from), with
    /// room for a run of `runSeconds`, racing `best` when there is one to show.
    void Start(const VehicleBlueprint& launch, std::optional<GhostRun> best, float runSeconds = 0.0f);
    /// Every monitored frame, with the run's clock. Most frames fall between two samples: those are
    /// told apart here, in the caller, and read no poses.
    void Sample(float elapsed, const VehicleRuntime& vehicle) {
        if (_recorder && _recorder->SampleDue(elapsed))
            TakeSample(elapsed, vehicle);
    }
    /// Checkpoint `index` (from 0) passed at `elapsed`: recorded, and compared with the best run's time
    /// there when the best run passed it too.
    void PassCheckpoint(std::size_t index, float elapsed);
    /// The finished run's ghost as stored text; empty when it cannot be packed.
    std::string Finish(float elapsed, const VehicleRuntime& vehicle);
    void Clear();

    /// The best run's poses at run time `elapsed` written into `frame`, whose wheel list keeps its room;
    /// false, leaving `frame` as it was, when no best run is shown.
    bool BestAt(float elapsed, GhostFrame& frame) const;
    const std::optional<GhostReplay>& Best() const { return _best; }
    /// "+0.8 秒" or "−0.3 秒" for the last checkpoint compared, empty before the first.
    const std::string& DeltaText() const { return _deltaText; }

private:
    void TakeSample(float elapsed, const VehicleRuntime& vehicle);

    std::optional<GhostRecorder> _recorder;
    std::vector<GhostPose> _wheelPoses; // kept between samples, so sampling allocates nothing
    std::optional<GhostReplay> _best;
    std::string _deltaText;
};

} // namespace game
