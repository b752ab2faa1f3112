// The stand-alone prototype test scene: the plain course of one scenario, the standard test vehicle,
// its live readout with the determinism signature, and R to restart.
#pragma once

#include "game/domain/s0_prototype_config.hpp"
#include "game/level/s0_scenario.hpp"
#include "host/scene/component.hpp"
#include "host/scene/ref.hpp"

#include <array>
#include <optional>
#include <string>

namespace host {
class GameObject;
class SpriteRenderer;
} // namespace host

namespace game {

class DeterminismSignature;
class VehicleRuntime;

class S0SceneController : public host::Component {
public:
    /// The scene's authoring hook: the scenario to test and the configuration asset (none: the
    /// controller logs an error at start and stays disabled).
    void EditorConfigure(S0Scenario value, std::optional<S0PrototypeConfig> prototypeConfig);

    S0Scenario Scenario() const { return scenario; }
    /// The current test vehicle; null before the first spawn.
    VehicleRuntime* Vehicle() const { return _vehicle.Get(); }
    /// The signature component on this object; null before the first spawn.
    DeterminismSignature* Signature() const { return _signature.Get(); }
    /// Seconds of rendered-frame time since the last spawn.
    float Elapsed() const { return _elapsed; }

    /// The six readout lines as they are drawn this frame; all empty while there is no vehicle.
    std::array<std::string, 6> ReadoutLines() const;

    static constexpr const char* MissingConfigError = "S0SceneController requires S0PrototypeConfig.";

protected:
    void Start() override;
    void Update() override;
    void OnGui() override;

private:
    void Spawn();
    void RefreshArtBackdrop();

    S0Scenario scenario = S0Scenario::Flat;
    std::optional<S0PrototypeConfig> config;
    host::Ref<VehicleRuntime> _vehicle;
    host::Ref<DeterminismSignature> _signature;
    host::Ref<host::GameObject> _ground;
    host::Ref<host::GameObject> _backdrop;
    host::Ref<host::GameObject> _artBackdrop;
    host::Ref<host::SpriteRenderer> _artBackdropView;
    float _elapsed = 0.0f;
};

} // namespace game
