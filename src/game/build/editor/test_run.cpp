// The test run: launching a copy of the design onto the level's course, judging it every frame, its end
// with stars and banked points, pause, restart and the stop before going back to editing.
#include "game/build/editor/test_run.hpp"

#include "game/build/advice/editor_advice.hpp"
#include "game/build/advice/vehicle_observer.hpp"
#include "game/build/editor/design_session.hpp"
#include "game/build/editor/editor_camera.hpp"
#include "game/build/editor/editor_rewards.hpp"
#include "game/build/editor/launch_pose.hpp"
#include "game/build/editor/test_run_judge.hpp"
#include "game/domain/blueprint_metrics_calculator.hpp"
#include "game/domain/preflight_validator.hpp"
#include "game/vehicle/drive_controller.hpp"
#include "game/vehicle/prototype_vehicle_factory.hpp"
#include "game/vehicle/vehicle_runtime.hpp"
#include "host/physics/physics_world.hpp"
#include "host/scene/scene.hpp"
#include "host/time/time.hpp"

namespace game {

void TestRun::Attach(const S2LevelDefinition& level, DesignSession& session, S2Progress progress,
                     EditorAdvice& advice) {
    _level = &level;
    _session = &session;
    _progress = progress;
    _advice = &advice;
}

VehicleRuntime* TestRun::Runtime() const {
    return _runtime.Get();
}

TestRunStatus TestRun::RunStatus() const {
    return TestRunStatus{_simulating,        _paused,           _simulationFinished, _simulationSuccess,
                         _simulationElapsed, _simulationResult, _runRewardPoints,    _checkpointIndex,
                         _earnedStars};
}

bool TestRun::TakeLaunchCopy() {
    const std::vector<std::string> problems =
        PreflightValidator::Validate(_session->Current(), _session->Config(), _session->Rules());
    if (!problems.empty()) {
        _session->SetMessage(TestRunJudge::LaunchRefusalText(problems));
        return false;
    }
    _launchBlueprint = _session->Current().Clone();
    _simulating = true;
    return true;
}

void TestRun::StartLaunchVehicle(host::Scene& scene, host::Time& time) {
    // One car on the course at a time, however often launch is pressed.
    if (VehicleRuntime* vehicle = _runtime.Get())
        scene.Destroy(vehicle->Object());
    // Every launch starts from the same physics: a fresh world with the course built again in its order,
    // and the fixed steps counted from this moment. A restart, or a launch after editing, then repeats a
    // first launch step for step, so the same design always gives the same run.
    scene.System<host::PhysicsWorld>().Reset();
    time.RestartFixedSteps();
    const VehicleBlueprint launch = CreateLaunchRuntime(*_launchBlueprint);
    _runtime = &PrototypeVehicleFactory::Create(scene, launch, _session->Config(), {});
    StartRunGhost(scene, launch);
    _runRewardPoints = 0;
    _checkpointIndex = 0;
    _paused = false;
    _simulationFinished = false;
    _simulationSuccess = false;
    _simulationElapsed = 0.0f;
    _slopeFootStuckTime = 0.0f;
    _pitStuckTime = 0.0f;
    _simulationResult.clear();
    // The advice watches this run afresh; a search of the design before it stops.
    _advice->RunStarted();
}

void TestRun::StartRunGhost(host::Scene& scene, const VehicleBlueprint& launch) {
    // The judge ends every run by its time limit, so the recording's room is known at the start.
    _ghost.Start(launch, _progress.GhostsEnabled() ? _progress.LoadGhost(_level->id) : std::nullopt,
                 TestRunJudge::TimeLimit(*_level, _session->Config()));
    if (const std::optional<GhostReplay>& best = _ghost.Best()) {
        _ghostCar.Build(scene, best->Run(), _session->Config());
        if (_ghost.BestAt(0.0f, _bestPose))
            _ghostCar.Show(_bestPose);
    } else {
        _ghostCar.Destroy(scene);
    }
}

VehicleBlueprint TestRun::CreateLaunchRuntime(const EditableBlueprint& source) const {
    return LaunchPose::Apply(source.ToRuntime(), _session->Config());
}

void TestRun::SetRuntimeSimulated(bool value) {
    VehicleRuntime* vehicle = _runtime.Get();
    if (vehicle == nullptr)
        return;
    if (host::Rigidbody2D* body = vehicle->MainBody())
        body->SetSimulated(value);
    for (const WheelRuntime& wheel : vehicle->Wheels())
        if (host::Rigidbody2D* body = wheel.body.Get())
            body->SetSimulated(value);
}

void TestRun::MonitorSimulation(float dt, EditorCamera& camera, EditorRewards& rewards) {
    VehicleRuntime* vehicle = _runtime.Get();
    if (vehicle == nullptr || _paused || _simulationFinished)
        return;
    const host::Rigidbody2D* body = vehicle->MainBody();
    if (body == nullptr)
        return;
    _simulationElapsed += dt;

    // The judge's sample and the diagnosis's frame in one reading of the car. The sample is filled
    // afresh every frame; its wheel list keeps its room, so a frame allocates nothing.
    RunFrameSample& sample = _sample;
    const RunObservation observed = VehicleObserver::Read(*vehicle, *body, _simulationElapsed, sample);

    _ghost.Sample(_simulationElapsed, *vehicle);
    if (_ghost.BestAt(_simulationElapsed, _bestPose))
        _ghostCar.Show(_bestPose);

    camera.FollowSimulationCamera(sample.position.x, dt);
    ProcessCheckpoints(sample.position.x, rewards);

    RunStallTimers timers{_slopeFootStuckTime, _pitStuckTime};
    const std::optional<RunVerdict> verdict =
        TestRunJudge::Judge(*_level, _session->Config(), sample, dt, _simulationElapsed, timers);
    _slopeFootStuckTime = timers.slopeFoot;
    _pitStuckTime = timers.pit;
    if (verdict)
        FinishSimulation(verdict->success, verdict->result, rewards);
    else
        _advice->ObserveRun(observed);
}

void TestRun::ProcessCheckpoints(float vehicleX, EditorRewards& rewards) {
    // Most frames pass no checkpoint: they end at this one test, before any text is made.
    const std::vector<float>& checkpointXs = _level->checkpointXs;
    const auto next = static_cast<std::size_t>(_checkpointIndex);
    if (next < checkpointXs.size() && vehicleX >= checkpointXs[next])
        PassCheckpoints(vehicleX, rewards);
}

void TestRun::PassCheckpoints(float vehicleX, EditorRewards& rewards) {
    const auto count = static_cast<std::int32_t>(_level->checkpointXs.size());
    const std::int32_t reached =
        TestRunJudge::CheckpointsReached(_level->checkpointXs, _checkpointIndex, vehicleX);
    // Every checkpoint passed in this frame pays; the texts of the last one stay.
    while (_checkpointIndex < reached) {
        const std::string label = CheckpointLabel(_checkpointIndex);
        _ghost.PassCheckpoint(static_cast<std::size_t>(_checkpointIndex), _simulationElapsed);
        _runRewardPoints += TestRunJudge::CheckpointPoints;
        ++_checkpointIndex;
        _simulationResult = TestRunJudge::CheckpointResultText(label, _checkpointIndex, count);
        rewards.ShowToast(TestRunJudge::CheckpointToastText(label), TestRunJudge::ToastSeconds);
    }
}

std::string TestRun::CheckpointLabel(std::int32_t index) const {
    return TestRunJudge::CheckpointLabel(*_level, index);
}

void TestRun::FinishSimulation(bool success, std::string_view result, EditorRewards& rewards) {
    _simulationFinished = true;
    _simulationSuccess = success;
    _simulationResult = result;
    _paused = true;
    SetRuntimeSimulated(false);
    _session->SetMessage(result);
    // After a failure the advice starts searching changes of the design that drove.
    _advice->RunFinished(success, *_launchBlueprint, *_level, _session->Rules(), _session->Config());
    if (success) {
        _runRewardPoints += TestRunJudge::FinishPoints;
        // The stars grade the design that drove, not whatever is on the canvas now.
        const float cost =
            BlueprintMetricsCalculator::Calculate(_launchBlueprint->ToRuntime(), _session->Config()).Cost();
        // A new best time keeps this run's ghost with it; the grade, the unlock, the ghost and the run's
        // points reach the disk in one save, or none of them does.
        const VehicleRuntime* vehicle = _runtime.Get();
        const std::string ghost =
            vehicle != nullptr ? _ghost.Finish(_simulationElapsed, *vehicle) : std::string{};
        _earnedStars =
            _progress.CompleteLevel(_level->id, _simulationElapsed, cost, _level->budget, _level->targetTime,
                                    _level->threeStarCost, _runRewardPoints, ghost);
        rewards.engineeringPoints = _progress.EngineeringPoints();
    } else if (_runRewardPoints > 0) {
        // A failed run still banks what its checkpoints earned.
        rewards.engineeringPoints = _progress.AddEngineeringPoints(_runRewardPoints);
    }
}

void TestRun::TogglePause() {
    if (_simulationFinished)
        return;
    _paused = !_paused;
    SetRuntimeSimulated(!_paused);
    _session->SetMessage(_paused ? "测试已暂停" : "测试继续");
}

bool TestRun::RestartSimulation(host::Scene& scene, host::Time& time) {
    if (!_launchBlueprint)
        return false;
    StartLaunchVehicle(scene, time);
    return true;
}

void TestRun::Stop(host::Scene& scene) {
    if (VehicleRuntime* vehicle = _runtime.Get())
        scene.Destroy(vehicle->Object());
    _runtime = nullptr;
    _ghostCar.Destroy(scene);
    _ghost.Clear();
    _simulating = false;
    _paused = false;
    _simulationFinished = false;
}

} // namespace game
