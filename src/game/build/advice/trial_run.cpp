// The off-screen test run: the course and the launched car in a scene of its own, stepped as the
// game's frame stepper steps the editor, and judged as the editor judges its run.
#include "game/build/advice/trial_run.hpp"

#include "game/build/advice/vehicle_observer.hpp"
#include "game/build/editor/launch_pose.hpp"
#include "game/domain/blueprint_metrics_calculator.hpp"
#include "game/domain/preflight_validator.hpp"
#include "game/flow/run_grade.hpp"
#include "game/level/s0_scenario_factory.hpp"
#include "game/physics/determinism_signature.hpp"
#include "game/vehicle/drive_controller.hpp"
#include "game/vehicle/prototype_vehicle_factory.hpp"
#include "game/vehicle/vehicle_runtime.hpp"
#include "host/physics/physics_world.hpp"
#include "host/scene/scene.hpp"

namespace game {

namespace {

// A run that the judge has not ended in ten minutes never will; the longest limit is under a minute.
constexpr float LongestTrialSeconds = 600.0f;

} // namespace

TrialRun::TrialRun(TrialHost& host, const S2LevelDefinition& level, const BuildRules& rules,
                   const EditableBlueprint& design, const S0PrototypeConfig& config, TrialSettings settings)
    : _level(level), _config(config), _settings(settings) {
    _result.problems = PreflightValidator::Validate(design, config, rules);
    if (!_result.problems.empty()) {
        _result.finished = true;
        _result.result = TestRunJudge::LaunchRefusalText(_result.problems);
        return;
    }
    _result.launched = true;
    _scene = std::make_unique<host::Scene>("Trial Run", host.Services(_time));
    // In the editor's order: the course exists before the launch, which starts the physics afresh and
    // then builds the car.
    S0ScenarioFactory::CreateGround(*_scene, level.scenario, level.course, config, level.goalX,
                                    level.checkpointXs, false);
    _scene->System<host::PhysicsWorld>().Reset();
    _time.RestartFixedSteps();
    const VehicleBlueprint launch = LaunchPose::Apply(design.ToRuntime(), config);
    _vehicle = &PrototypeVehicleFactory::Create(*_scene, launch, config, {});
    _result.launchCost = BlueprintMetricsCalculator::Calculate(design.ToRuntime(), config).Cost();
    if (settings.signature) {
        auto& watcher = _scene->CreateObject("Run Signature").AddComponent<DeterminismSignature>();
        watcher.Bind(_vehicle.Get());
        _signature = &watcher;
    }
}

TrialRun::~TrialRun() = default;

void TrialRun::StepFrame() {
    if (_result.finished)
        return;
    host::Scene& scene = *_scene;
    const int steps = _time.BeginFrame(FrameSeconds);
    for (int i = 0; i < steps; ++i) {
        _time.BeginFixedStep();
        scene.RunFixedUpdate(_time.FixedDeltaTime());
        _time.EndFixedStep();
        scene.FlushDestroyed();
    }

    const VehicleRuntime* vehicle = _vehicle.Get();
    const host::Rigidbody2D* body = vehicle != nullptr ? vehicle->MainBody() : nullptr;
    if (body == nullptr) {
        Finish(false, TestRunJudge::OffRoadText);
        return;
    }
    // What the editor does in its frame update while a run is on.
    const float dt = _time.DeltaTime();
    _result.elapsed += dt;
    // The judge's sample and the diagnosis's frame in one reading of the car; the sample's wheel list
    // keeps its room from frame to frame.
    RunFrameSample& sample = _sample;
    const RunObservation observed = VehicleObserver::Read(*vehicle, *body, _result.elapsed, sample);

    const std::int32_t reached =
        TestRunJudge::CheckpointsReached(_level.checkpointXs, _result.checkpoints, sample.position.x);
    _result.runPoints += (reached - _result.checkpoints) * TestRunJudge::CheckpointPoints;
    _result.checkpoints = reached;

    const std::optional<RunVerdict> verdict =
        TestRunJudge::Judge(_level, _config, sample, dt, _result.elapsed, _stallTimers);
    if (verdict) {
        Finish(verdict->success, verdict->result);
        return;
    }
    // The frames of a run that goes on, as the editor's diagnosis sees them.
    _lastFrame = observed;
    _diagnosis.Observe(_lastFrame);
    const bool stuck =
        _diagnosis.Live().kind != RunFindingKind::None && _diagnosis.Live().kind != RunFindingKind::LowPower;
    if ((_settings.giveUpWhenStuckFor > 0.0f && stuck &&
         _diagnosis.StuckFor() >= _settings.giveUpWhenStuckFor) ||
        _result.elapsed >= LongestTrialSeconds) {
        _result.gaveUp = true;
        Finish(false, {});
        return;
    }

    scene.RunUpdate();
    scene.FlushDestroyed();
    scene.RunStart();
    scene.RunBeforeRender(_time.InterpolationAlpha());
    scene.FlushDestroyed();
}

bool TrialRun::StepUntil(std::chrono::steady_clock::time_point deadline) {
    while (!_result.finished) {
        StepFrame();
        if (std::chrono::steady_clock::now() >= deadline)
            break;
    }
    return _result.finished;
}

void TrialRun::RunToEnd() {
    while (!_result.finished)
        StepFrame();
}

void TrialRun::Finish(bool success, std::string_view result) {
    _result.finished = true;
    _result.success = success;
    _result.result = result;
    if (success) {
        _result.runPoints += TestRunJudge::FinishPoints;
        _result.stars =
            RunGrade::Stars(_result.elapsed, _result.launchCost, _level.targetTime, _level.threeStarCost);
    }
    _result.finding = _diagnosis.Summary();
    _result.furthestX = _diagnosis.FurthestX();
    if (const DeterminismSignature* signature = _signature.Get()) {
        _result.signature = signature->Hash();
        _result.fixedSteps = signature->FixedFrames();
    }
}

} // namespace game
