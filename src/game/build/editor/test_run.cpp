// The test run: launching a copy of the design onto the level's course, judging it every frame, its end
// with stars and banked points, pause, restart, back to editing, the way out to the level list, and the
// level overview camera.
#include "game/build/blueprint_view.hpp"
#include "game/build/editor/launch_pose.hpp"
#include "game/build/editor/s1_build_editor_controller.hpp"
#include "game/build/editor/test_run_judge.hpp"
#include "game/domain/blueprint_metrics_calculator.hpp"
#include "game/domain/preflight_validator.hpp"
#include "game/flow/s2_front_end_controller.hpp"
#include "game/flow/s2_progress.hpp"
#include "game/flow/s2_session.hpp"
#include "game/level/s0_scenario_factory.hpp"
#include "game/vehicle/drive_controller.hpp"
#include "game/vehicle/prototype_vehicle_factory.hpp"
#include "game/vehicle/vehicle_runtime.hpp"
#include "host/physics/physics_world.hpp"
#include "host/render/camera.hpp"
#include "host/runtime/scene_loader.hpp"
#include "host/scene/scene.hpp"
#include "host/screen/screen.hpp"
#include "host/time/time.hpp"

#include <algorithm>

namespace game {

namespace {

constexpr float OverviewHeight = 1.8f;
constexpr float OverviewMargin = 0.8f;
constexpr float OverviewMinSize = 5.5f;

} // namespace

VehicleRuntime* S1BuildEditorController::Runtime() const {
    return _runtime.Get();
}

TestRunStatus S1BuildEditorController::RunStatus() const {
    return TestRunStatus{_simulating,        _paused,           _simulationFinished, _simulationSuccess,
                         _simulationElapsed, _simulationResult, _runRewardPoints,    _checkpointIndex,
                         _earnedStars};
}

void S1BuildEditorController::Launch() {
    const std::vector<std::string> problems =
        PreflightValidator::Validate(_history->Current(), config, rules);
    if (!problems.empty()) {
        _message = TestRunJudge::LaunchRefusalText(problems);
        return;
    }
    _launchBlueprint = _history->Current().Clone();
    _simulating = true;
    if (host::GameObject* curtain = _assemblyCurtain.Get())
        curtain->SetActive(false);
    if (host::GameObject* ground = _ground.Get())
        ground->SetActive(true);
    if (BlueprintView* view = _view.Get())
        view->Object().SetActive(false);
    if (host::GameObject* guide = _exampleGuide.Get())
        guide->SetActive(false);
    StartLaunchVehicle();
    // The camera stays where it is; the follow camera takes it from the next frame on.
    _message = "模拟中：观察结构、重心与通过能力";
}

void S1BuildEditorController::StartLaunchVehicle() {
    // One car on the course at a time, however often launch is pressed.
    if (VehicleRuntime* vehicle = _runtime.Get())
        GetScene().Destroy(vehicle->Object());
    // Every launch starts from the same physics: a fresh world with the course built again in its order,
    // and the fixed steps counted from this moment. A restart, or a launch after editing, then repeats a
    // first launch step for step, so the same design always gives the same run.
    GetScene().System<host::PhysicsWorld>().Reset();
    Host().time->RestartFixedSteps();
    _runtime =
        &PrototypeVehicleFactory::Create(GetScene(), CreateLaunchRuntime(*_launchBlueprint), config, {});
    _runRewardPoints = 0;
    _checkpointIndex = 0;
    _paused = false;
    _simulationFinished = false;
    _simulationSuccess = false;
    _simulationElapsed = 0.0f;
    _slopeFootStuckTime = 0.0f;
    _pitStuckTime = 0.0f;
    _simulationResult.clear();
}

VehicleBlueprint S1BuildEditorController::CreateLaunchRuntime(const EditableBlueprint& source) const {
    return LaunchPose::Apply(source.ToRuntime(), config);
}

void S1BuildEditorController::SetRuntimeSimulated(bool value) {
    VehicleRuntime* vehicle = _runtime.Get();
    if (vehicle == nullptr)
        return;
    if (host::Rigidbody2D* body = vehicle->MainBody())
        body->SetSimulated(value);
    for (const WheelRuntime& wheel : vehicle->Wheels())
        if (host::Rigidbody2D* body = wheel.body.Get())
            body->SetSimulated(value);
}

void S1BuildEditorController::MonitorSimulation() {
    VehicleRuntime* vehicle = _runtime.Get();
    if (vehicle == nullptr || _paused || _simulationFinished)
        return;
    const host::Rigidbody2D* body = vehicle->MainBody();
    if (body == nullptr)
        return;
    const float dt = Host().time->DeltaTime();
    _simulationElapsed += dt;

    RunFrameSample sample;
    sample.position = body->Position();
    sample.velocity = body->LinearVelocity();
    sample.rotation = body->Rotation();
    if (const DriveController* drive = vehicle->Drive())
        sample.groundedWheels = drive->GroundedWheelCount();
    sample.wheels.reserve(vehicle->Wheels().size());
    for (const WheelRuntime& wheel : vehicle->Wheels())
        if (const host::Rigidbody2D* wheelBody = wheel.body.Get())
            sample.wheels.push_back(wheelBody->Position());

    FollowSimulationCamera(sample.position.x);
    ProcessCheckpoints(sample.position.x);

    RunStallTimers timers{_slopeFootStuckTime, _pitStuckTime};
    const std::optional<RunVerdict> verdict =
        TestRunJudge::Judge(_level, config, sample, dt, _simulationElapsed, timers);
    _slopeFootStuckTime = timers.slopeFoot;
    _pitStuckTime = timers.pit;
    if (verdict)
        FinishSimulation(verdict->success, verdict->result);
}

void S1BuildEditorController::FollowSimulationCamera(float vehicleX) {
    host::Camera* camera = _camera.Get();
    if (camera == nullptr)
        return;
    const float dt = Host().time->DeltaTime();
    const float successX = S0ScenarioFactory::SuccessX(_level.scenario, config, _level.goalX);
    host::Vec3 position = camera->Object().Position();
    position.x = TestRunJudge::FollowCameraX(position.x, vehicleX, successX, dt);
    camera->Object().SetPosition(position);
}

void S1BuildEditorController::ProcessCheckpoints(float vehicleX) {
    const auto count = static_cast<std::int32_t>(_level.checkpointXs.size());
    const std::int32_t reached =
        TestRunJudge::CheckpointsReached(_level.checkpointXs, _checkpointIndex, vehicleX);
    // Every checkpoint passed in this frame pays; the texts of the last one stay.
    while (_checkpointIndex < reached) {
        const std::string label = CheckpointLabel(_checkpointIndex);
        _runRewardPoints += TestRunJudge::CheckpointPoints;
        ++_checkpointIndex;
        _simulationResult = TestRunJudge::CheckpointResultText(label, _checkpointIndex, count);
        _rewardToastText = TestRunJudge::CheckpointToastText(label);
        _rewardToastTime = TestRunJudge::ToastSeconds;
    }
}

std::string S1BuildEditorController::CheckpointLabel(std::int32_t index) const {
    return TestRunJudge::CheckpointLabel(_level, index);
}

void S1BuildEditorController::FinishSimulation(bool success, std::string_view result) {
    _simulationFinished = true;
    _simulationSuccess = success;
    _simulationResult = result;
    _paused = true;
    SetRuntimeSimulated(false);
    _message = result;
    if (success) {
        _runRewardPoints += TestRunJudge::FinishPoints;
        // The stars grade the design that drove, not whatever is on the canvas now.
        const float cost =
            BlueprintMetricsCalculator::Calculate(_launchBlueprint->ToRuntime(), config).Cost();
        _earnedStars = S2Progress::CompleteLevel(_level.id, _simulationElapsed, cost, _level.budget,
                                                 _level.targetTime, _level.threeStarCost);
    }
    // A failed run still banks what its checkpoints earned.
    if (_runRewardPoints > 0)
        _engineeringPoints = S2Progress::AddEngineeringPoints(_runRewardPoints);
}

void S1BuildEditorController::TogglePause() {
    if (_simulationFinished)
        return;
    _paused = !_paused;
    SetRuntimeSimulated(!_paused);
    _message = _paused ? "测试已暂停" : "测试继续";
}

void S1BuildEditorController::RestartSimulation() {
    if (!_launchBlueprint)
        return;
    StartLaunchVehicle();
    _message = "已从发车前设计重新测试";
}

void S1BuildEditorController::EditAgain() {
    if (VehicleRuntime* vehicle = _runtime.Get())
        GetScene().Destroy(vehicle->Object());
    _runtime = nullptr;
    _simulating = false;
    _paused = false;
    _simulationFinished = false;
    if (BlueprintView* view = _view.Get())
        view->Object().SetActive(true);
    ResetEditorCamera();
    RefreshView();
    _message = "已恢复发车前蓝图，可继续调整";
}

void S1BuildEditorController::ReturnToLevels() {
    // The edited design, not the launch copy, and in every mode, the carry-over prompt's included. A
    // stored text that could not be read stays until the player changes something.
    if (_level.id > 0 && !_keepUnreadableStoredDesign)
        S2Progress::SaveBlueprint(_level.id, _history->Current());
    // The level list opens on this level, or after a win on the next one when it is open to play.
    const std::int32_t next = _level.id + 1;
    const bool won = _simulating && _simulationFinished && _simulationSuccess;
    S2Session::RequestLevelPage(won && next <= 4 && S2Progress::HighestUnlocked() >= next ? next : _level.id);
    Host().loader->Load(S2FrontEndController::SceneName);
}

void S1BuildEditorController::GoToNextLevel() {
    if (_level.id > 0 && !_keepUnreadableStoredDesign)
        S2Progress::SaveBlueprint(_level.id, _history->Current());
    S2Session::SetSelectedLevelId(_level.id + 1);
    Host().loader->Load(SceneName);
}

void S1BuildEditorController::FitLevelOverview() {
    host::Camera* camera = _camera.Get();
    if (camera == nullptr)
        return;
    const float right = CourseRightLimit();
    camera->Object().SetPosition({(right + CourseLeftLimit) * 0.5f, OverviewHeight, CameraDepth});
    const host::Screen& screen = *Host().screen;
    const float aspect =
        static_cast<float>(screen.Width()) / static_cast<float>(std::max(screen.Height(), 1));
    const float size = (right - CourseLeftLimit) / (std::max(aspect, 1.0f) * 2.0f) + OverviewMargin;
    camera->SetOrthographicSize(std::clamp(size, OverviewMinSize, MaxOrthographicSize));
    _levelOverview = true;
    _drawerExpanded = false;
    _tool = BuildTool::View;
    _message = "关卡全览：单指拖动画布，双指缩放；点击“装配视角”返回造车区";
    ClampEditorCamera();
}

} // namespace game
