#include "game/level/s0_scene_controller.hpp"

#include "game/domain/vehicle_blueprint.hpp"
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

const Vec2 SpawnPosition{2.0f, 1.3f};
constexpr const char* BackdropPictureName = "WorkshopBackdrop";

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

/// "{0:P0}": times 100, rounded to a whole number with halves to even, and a percent sign.
std::string WholePercent(float ratio) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f%%", std::nearbyint(static_cast<double>(ratio) * 100.0));
    return text;
}

std::string Hex8(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
    return text;
}

} // namespace

void S0SceneController::EditorConfigure(S0Scenario value, std::optional<S0PrototypeConfig> prototypeConfig) {
    scenario = value;
    config = std::move(prototypeConfig);
}

void S0SceneController::Start() {
    if (!config) {
        if (Host().log != nullptr)
            Host().log->Error(MissingConfigError);
        SetEnabled(false);
        return;
    }
    if (Host().time != nullptr)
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
    _vehicle.Reset();
    _ground.Reset();
    _backdrop.Reset();
    _artBackdrop.Reset();
    _artBackdropView.Reset();
    _elapsed = 0.0f;

    _ground = &S0ScenarioFactory::CreateGround(scene, scenario, *config, -1.0f, 0, {}, true);

    std::shared_ptr<host::Sprite> picture =
        Host().resources != nullptr ? Host().resources->LoadSprite(BackdropPictureName) : nullptr;
    if (picture) {
        host::GameObject& art = scene.CreateObject("Workshop Backdrop Art");
        host::SpriteRenderer& view = art.AddComponent<host::SpriteRenderer>();
        view.SetSprite(picture);
        view.SetSortingOrder(-100);
        _artBackdrop = &art;
        _artBackdropView = &view;
        RefreshArtBackdrop();
    } else {
        const float goal = S0ScenarioFactory::SuccessX(scenario, *config);
        _backdrop = &SciFiVisuals::CreateWorkshopBackdrop(Object(), {(goal - 2.0f) * 0.5f, 2.6f},
                                                          {std::max(goal + 12.0f, 18.0f), 8.4f}, -30);
    }

    _vehicle =
        &PrototypeVehicleFactory::Create(scene, VehicleBlueprint::CreateS0Standard(), *config, SpawnPosition);

    DeterminismSignature* signature = Object().GetComponent<DeterminismSignature>();
    if (signature == nullptr)
        signature = &Object().AddComponent<DeterminismSignature>();
    _signature = signature;
    // Hash and step count carry on across restarts: the signature covers everything since the scene began.
    signature->Bind(_vehicle.Get());
}

void S0SceneController::Update() {
    if (Host().time != nullptr)
        _elapsed += Host().time->DeltaTime();
    RefreshArtBackdrop();
    if (Host().input != nullptr && Host().input->HasKeyboard() && Host().input->KeyWentDown(host::Key::R))
        Spawn();
}

void S0SceneController::RefreshArtBackdrop() {
    host::GameObject* art = _artBackdrop.Get();
    host::SpriteRenderer* view = _artBackdropView.Get();
    host::Camera* camera = host::Camera::Main(GetScene());
    if (art == nullptr || view == nullptr || !view->GetSprite() || camera == nullptr)
        return;
    const float halfHeight = camera->OrthographicSize();
    // The camera maps through the scene's screen, so this is the screen's size in pixels.
    const host::SizeInt pixels = camera->PixelSize();
    const float width = static_cast<float>(pixels.width);
    const float height = static_cast<float>(pixels.height);
    const float aspect = width / std::max(height, 1.0f);
    const host::Vec2 spriteSize = view->GetSprite()->WorldSize();
    const host::Vec3 cameraPosition = camera->Object().Position();
    art->SetPosition({cameraPosition.x, cameraPosition.y - 0.35f, 2.0f});
    art->SetLocalScale(
        {2.0f * halfHeight * std::max(aspect, 1.0f) / spriteSize.x, 2.0f * halfHeight / spriteSize.y});
}

std::array<std::string, 6> S0SceneController::ReadoutLines() const {
    std::array<std::string, 6> lines;
    const VehicleRuntime* vehicle = _vehicle.Get();
    if (vehicle == nullptr || !config)
        return lines;
    const host::Rigidbody2D* body = vehicle->MainBody();
    const host::Vec2 position = body != nullptr ? body->Position() : host::Vec2{};
    const host::Vec2 velocity = body != nullptr ? body->LinearVelocity() : host::Vec2{};
    const DriveController* drive = vehicle->Drive();
    const float unscaled = Host().time != nullptr ? Host().time->UnscaledDeltaTime() : 0.0f;
    const float fixedStep = Host().time != nullptr ? Host().time->FixedDeltaTime() : config->fixedDeltaTime;
    const int fixedFrames = _signature ? _signature->FixedFrames() : 0;
    const std::uint32_t hash = _signature ? _signature->Hash() : DeterminismSignature::OffsetBasis;

    const bool passed = position.x >= S0ScenarioFactory::SuccessX(scenario, *config);
    lines[0] = "S0 " + ScenarioName(scenario) + "  " + (passed ? "PASS" : "RUNNING") + "  R: reset";
    lines[1] = "FPS " + Fixed(unscaled > 0.0f ? 1.0 / unscaled : 0.0, 1) + " | fixed " + Fixed(fixedStep, 4) +
               "s | frame " + std::to_string(fixedFrames);
    lines[2] = "pos " + Fixed(position.x, 3) + ", " + Fixed(position.y, 3) + " | vel " +
               Fixed(velocity.Magnitude(), 3);
    lines[3] = "power " + WholePercent(drive != nullptr ? drive->PowerRatio() : 0.0f) + " | torque " +
               Fixed(drive != nullptr ? drive->LastAppliedTorque() : 0.0f, 2);
    lines[4] = "grounded " + std::to_string(drive != nullptr ? drive->GroundedWheelCount() : 0) + "/" +
               std::to_string(vehicle->Wheels().size()) + " | mass " + Fixed(vehicle->TotalMass(), 2);
    lines[5] = "time " + Fixed(_elapsed, 2) + "s | signature " + Hex8(hash);
    return lines;
}

void S0SceneController::OnGui() {
    if (_vehicle.Get() == nullptr || Host().gui == nullptr)
        return;
    host::Gui& gui = *Host().gui;
    // Screen pixels from the top left, deliberately not scaled: a bench readout, not player UI.
    gui.Box({12.0f, 12.0f, 390.0f, 178.0f}, gui.Skin().box);
    const std::array<std::string, 6> lines = ReadoutLines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        gui.Label({24.0f, 22.0f + 26.0f * static_cast<float>(i), 360.0f, 24.0f}, lines[i], gui.Skin().label);
}

} // namespace game
