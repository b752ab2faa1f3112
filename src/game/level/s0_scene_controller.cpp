// The prototype scene's run: its course and vehicle at start, R to restart, and the readout.
#include "game/level/s0_scene_controller.hpp"

#include "game/domain/text_format.hpp"
#include "game/domain/vehicle_blueprint.hpp"
#include "game/level/backdrop_art.hpp"
#include "game/level/s0_scenario_factory.hpp"
#include "game/physics/determinism_signature.hpp"
#include "game/vehicle/drive_controller.hpp"
#include "game/vehicle/prototype_vehicle_factory.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"
#include "game/vehicle/vehicle_runtime.hpp"
#include "host/gui/gui.hpp"
#include "host/input/input.hpp"
#include "host/log/log.hpp"
#include "host/physics/physics_world.hpp"
#include "host/render/camera.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/resources/resources.hpp"
#include "host/scene/scene.hpp"
#include "host/screen/screen.hpp"
#include "host/time/time.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

// Runs one test car on a scenario's plain course and shows its state as text. Start checks the
// configuration, sets up time and physics and calls Spawn, which Update calls again when R is
// pressed. Spawn tears the old run down before building course, backdrop and car, then binds the
// signature component to the new car. OnGui draws what ReadoutLines composes afresh from the
// current car, clock and signature.
const Vec2 SpawnPosition{2.0f, 1.3f};

} // namespace

// Only stores the values, so call it before Start, which alone applies the fixed step. A later
// change of scenario reaches the course at the next Spawn but the readout's finish at once. The
// configuration must not be emptied after Start, since Spawn dereferences it untested.
void S0SceneController::EditorConfigure(S0Scenario value, std::optional<S0PrototypeConfig> prototypeConfig) {
    scenario = value;
    config = std::move(prototypeConfig);
}

void S0SceneController::Start() {
    if (!config) {
        Host().log->Error(MissingConfigError);
        // Disabling the component keeps Update from reaching Spawn with an empty configuration.
        SetEnabled(false);
        return;
    }
    // Set before the first Spawn, so that the car's first step already has the configured length.
    Host().time->SetFixedDeltaTime(config->fixedDeltaTime);
    GetScene().System<host::PhysicsWorld>().SetAutoSimulation(true);
    if (host::Camera* camera = host::Camera::Main(GetScene()))
        camera->SetBackgroundColor(SciFiVisuals::Background);
    Spawn();
}

void S0SceneController::Spawn() {
    host::Scene& scene = GetScene();
    if (VehicleRuntime* vehicle = _vehicle.Get())
        scene.Destroy(vehicle->Object());
    for (host::Ref<host::GameObject>* old : {&_ground, &_backdrop, &_artBackdrop})
        if (host::GameObject* object = old->Get())
            scene.Destroy(*object);
    // Each spawn fills either the art pair or _backdrop, so all are cleared first; a leftover
    // reference would point at the previous run's object.
    _vehicle.Reset();
    _ground.Reset();
    _backdrop.Reset();
    _artBackdrop.Reset();
    _artBackdropView.Reset();
    // The old car and course leave the simulation now, and the new run starts in a world as fresh as a
    // new scene's: Box2D's proxy ids and contact order would otherwise remember the old run, and a
    // restart must repeat a fresh start bit for bit.
    scene.System<host::PhysicsWorld>().Reset();
    _elapsed = 0.0f;

    // The -1 selects the default finish and level 0 the plain course, so the goal marker stands
    // exactly where ReadoutLines starts to report PASS.
    _ground = &S0ScenarioFactory::CreateGround(scene, scenario, *config, -1.0f, 0, {}, true);

    std::shared_ptr<host::Sprite> picture = Host().resources->LoadSprite(BackdropArt::PictureName);
    if (picture) {
        host::GameObject& art = scene.CreateObject("Workshop Backdrop Art");
        host::SpriteRenderer& view = art.AddComponent<host::SpriteRenderer>();
        view.SetSprite(picture);
        view.SetSortingOrder(-100);
        _artBackdrop = &art;
        _artBackdropView = &view;
        RefreshArtBackdrop();
    } else {
        // Without the picture a drawn backdrop is sized to the course: a goal of 10 gives centre 4
        // and width 22, from -7 to 15. Below a goal of 6 the width stays at 18.
        const float goal = S0ScenarioFactory::SuccessX(scenario, *config);
        _backdrop = &SciFiVisuals::CreateWorkshopBackdrop(Object(), {(goal - 2.0f) * 0.5f, 2.6f},
                                                          {std::max(goal + 12.0f, 18.0f), 8.4f}, -30);
    }

    _vehicle =
        &PrototypeVehicleFactory::Create(scene, VehicleBlueprint::CreateS0Standard(), *config, SpawnPosition);

    // An existing component is reused, because a second one would start a hash of its own.
    DeterminismSignature* signature = Object().GetComponent<DeterminismSignature>();
    if (signature == nullptr)
        signature = &Object().AddComponent<DeterminismSignature>();
    _signature = signature;
    // Hash and step count carry on across restarts: the signature covers everything since the scene began.
    signature->Bind(_vehicle.Get());
}

void S0SceneController::Update() {
    // Time is added before the key is read, so a frame that restarts the run ends with Spawn's
    // zero.
    _elapsed += Host().time->DeltaTime();
    RefreshArtBackdrop();
    if (Host().input->HasKeyboard() && Host().input->KeyWentDown(host::Key::R)) {
        // The new run's steps fall on the same frames as a fresh start's, so the time shown at each
        // step matches too.
        Host().time->RestartFixedSteps();
        Spawn();
    }
}

void S0SceneController::RefreshArtBackdrop() {
    host::GameObject* art = _artBackdrop.Get();
    host::SpriteRenderer* view = _artBackdropView.Get();
    host::Camera* camera = host::Camera::Main(GetScene());
    // With the drawn backdrop there is no art object, so leaving early here is a normal case.
    if (art == nullptr || view == nullptr || !view->GetSprite() || camera == nullptr)
        return;
    BackdropArt::FitToView(*view, *camera);
}

std::array<std::string, 6> S0SceneController::ReadoutLines() const {
    std::array<std::string, 6> lines;
    const VehicleRuntime* vehicle = _vehicle.Get();
    if (vehicle == nullptr || !config)
        return lines;
    const host::Rigidbody2D* body = vehicle->MainBody();
    // A car without a main body reads as standing still at the origin.
    const host::Vec2 position = body != nullptr ? body->Position() : host::Vec2{};
    const host::Vec2 velocity = body != nullptr ? body->LinearVelocity() : host::Vec2{};
    const DriveController* drive = vehicle->Drive();
    const float unscaled = Host().time->UnscaledDeltaTime();
    const float fixedStep = Host().time->FixedDeltaTime();
    const int fixedFrames = _signature ? _signature->FixedFrames() : 0;
    const std::uint32_t hash = _signature ? _signature->Hash() : DeterminismSignature::OffsetBasis;

    // Judged from the present position and not remembered: with a finish at 10, a car that reaches
    // 10.0 and rolls back to 9.9 shows RUNNING again.
    const bool passed = position.x >= S0ScenarioFactory::SuccessX(scenario, *config);
    lines[0] = Format("S0 {0}  {1}  R: reset", {ScenarioName(scenario), passed ? "PASS" : "RUNNING"});
    // A zero frame time shows 0 FPS instead of dividing by it; 0.02 s shows 50.0.
    lines[1] = Format("FPS {0:F1} | fixed {1:F4}s | frame {2}",
                      {unscaled > 0.0f ? 1.0 / unscaled : 0.0, fixedStep, fixedFrames});
    lines[2] = Format("pos {0:F3}, {1:F3} | vel {2:F3}", {position.x, position.y, velocity.Length()});
    lines[3] = Format("power {0:P0} | torque {1:F2}", {drive != nullptr ? drive->PowerRatio() : 0.0f,
                                                       drive != nullptr ? drive->LastAppliedTorque() : 0.0f});
    lines[4] = Format("grounded {0}/{1} | mass {2:F2}", {drive != nullptr ? drive->GroundedWheelCount() : 0,
                                                         vehicle->Wheels().size(), vehicle->TotalMass()});
    // After R the time starts from zero while the hash and the frame count above run on, so equal
    // times in two runs do not imply equal signatures.
    lines[5] = Format("time {0:F2}s | signature {1:X8}", {_elapsed, hash});
    return lines;
}

void S0SceneController::OnGui() {
    if (_vehicle.Get() == nullptr)
        return;
    host::Gui& gui = *Host().gui;
    // Pixels from the safe area's top left, deliberately not scaled: a bench readout, not player UI.
    const host::Rect safe = Host().screen->SafeArea();
    const float x = safe.x;
    // The safe area is measured upwards from the screen's bottom, the GUI downwards from its top.
    // On a 1080-pixel screen an area with y 40 and height 1000 starts at 1080 - 1040 = 40.
    const float y = static_cast<float>(Host().screen->Height()) - (safe.y + safe.height);
    gui.Box({x + 12.0f, y + 12.0f, 390.0f, 178.0f}, gui.Skin().box);
    const std::array<std::string, 6> lines = ReadoutLines();
    // The sixth row ends at 22 + 26 × 5 + 24 = 176, inside the box's lower edge at 190; a seventh
    // would end at 202 and need a taller box.
    for (std::size_t i = 0; i < lines.size(); ++i)
        gui.Label({x + 24.0f, y + 22.0f + 26.0f * static_cast<float>(i), 360.0f, 24.0f}, lines[i],
                  gui.Skin().label);
}

} // namespace game
