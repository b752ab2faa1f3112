// The editor's test run: a copy of the design launched onto the level's course, judged every frame, ended
// with stars and banked points; pause, restart from the same copy, and the way back to editing. The run
// records its own ghost and drives beside the level's best run, which never touches it.
#pragma once

#include "game/build/editor/ghost_car_view.hpp"
#include "game/build/editor/run_ghost.hpp"
#include "game/build/editor/test_run_judge.hpp"
#include "game/build/editor/test_run_status.hpp"
#include "game/domain/editable_blueprint.hpp"
#include "game/domain/vehicle_blueprint.hpp"
#include "game/flow/s2_level_definition.hpp"
#include "game/flow/s2_progress.hpp"
#include "game/vehicle/vehicle_runtime.hpp"
#include "host/scene/ref.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {
class Scene;
class Time;
} // namespace host

namespace game {

class DesignSession;
class EditorAdvice;
class EditorCamera;
class VehicleRuntime;
struct EditorRewards;

class TestRun {
public:
    /// The level, the design session (its design to launch, its message line), the progress the run
    /// records into and the advice that watches each run; all must outlive the run.
    void Attach(const S2LevelDefinition& level, DesignSession& session, S2Progress progress,
                EditorAdvice& advice);

    /// Takes a copy of the design and enters the run when the pre-launch check is clean; otherwise puts the
    /// check's first problems on the message line and returns false. The car comes with StartLaunchVehicle.
    bool TakeLaunchCopy();
    /// Replaces the vehicle with a new one from the launch copy and resets the run's counters, timers and
    /// flags.
    void StartLaunchVehicle(host::Scene& scene, host::Time& time);
    /// One rendered frame of the run: clock, camera, checkpoints, judgement.
    void MonitorSimulation(float dt, EditorCamera& camera, EditorRewards& rewards);
    /// Ends the run: freezes the car, records a success, banks the run's points.
    void FinishSimulation(bool success, std::string_view result, EditorRewards& rewards);
    void TogglePause();
    /// A fresh vehicle from the same launch copy; false when nothing was launched yet.
    bool RestartSimulation(host::Scene& scene, host::Time& time);
    /// Removes the vehicle and leaves the run without banking anything more.
    void Stop(host::Scene& scene);

    bool IsSimulating() const { return _simulating; }
    bool IsFinished() const { return _simulationFinished; }
    TestRunStatus RunStatus() const;
    // Single fields of the status, for what reads them every frame without copying its texts.
    bool IsPaused() const { return _paused; }
    bool Succeeded() const { return _simulationSuccess; }
    float Elapsed() const { return _simulationElapsed; }
    std::int32_t CheckpointsPassed() const { return _checkpointIndex; }
    std::int32_t EarnedStars() const { return _earnedStars; }
    /// The running test's vehicle; null outside a run.
    VehicleRuntime* Runtime() const;
    /// The copy of the design the last launch took, if any.
    const std::optional<EditableBlueprint>& LaunchBlueprint() const { return _launchBlueprint; }
    /// Seconds the car has stood at the slope's foot.
    float SlopeFootStuckTime() const { return _slopeFootStuckTime; }
    /// This run's recording and the best run's replay, with the delta at the last checkpoint.
    const RunGhost& Ghost() const { return _ghost; }
    /// The best run's translucent car; its root is null when no ghost drives.
    const GhostCarView& GhostCar() const { return _ghostCar; }

private:
    VehicleBlueprint CreateLaunchRuntime(const EditableBlueprint& source) const;
    /// Starts recording the launched car and shows the best run's ghost beside it (unless switched off).
    void StartRunGhost(host::Scene& scene, const VehicleBlueprint& launch);
    void SetRuntimeSimulated(bool value);
    void ProcessCheckpoints(float vehicleX, EditorRewards& rewards);
    /// Pays every checkpoint up to `vehicleX`, once the next one is known to be reached.
    void PassCheckpoints(float vehicleX, EditorRewards& rewards);
    std::string CheckpointLabel(std::int32_t index) const;

    const S2LevelDefinition* _level = nullptr;
    DesignSession* _session = nullptr;
    S2Progress _progress;
    EditorAdvice* _advice = nullptr;
    host::Ref<VehicleRuntime> _runtime;
    std::optional<EditableBlueprint> _launchBlueprint;
    bool _simulating = false;
    bool _paused = false;
    bool _simulationFinished = false;
    bool _simulationSuccess = false;
    float _simulationElapsed = 0.0f;
    float _slopeFootStuckTime = 0.0f;
    float _pitStuckTime = 0.0f;
    std::string _simulationResult;
    std::int32_t _runRewardPoints = 0;
    std::int32_t _checkpointIndex = 0;
    std::int32_t _earnedStars = 0;
    RunGhost _ghost;
    GhostCarView _ghostCar;
    RunFrameSample _sample; // what the judge reads of the car in the current frame
    GhostFrame _bestPose;   // the best run's poses in the current frame
};

} // namespace game
