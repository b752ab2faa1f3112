// A prototype scene driven frame by frame by the game's frame stepper, without a window: for the scene's
// tests and the determinism goldens.
#pragma once

#include "fixtures/loop_services.hpp"
#include "game/domain/s0_prototype_config.hpp"
#include "game/level/s0_scenario.hpp"
#include "game/level/s0_scene_controller.hpp"
#include "host/log/log.hpp"
#include "host/platform/null_platform.hpp"
#include "host/render/camera.hpp"
#include "host/resources/resources.hpp"
#include "host/runtime/frame_stepper.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game::test {

/// The prototype scene stepped by the game's own frame stepper on a platform with no screen; frames are
/// not drawn (nothing drawn feeds back into the run).
class S0SceneLoop {
public:
    explicit S0SceneLoop(std::vector<std::filesystem::path> resourceFolders = {})
        : _services(std::move(resourceFolders)) {
        _services.loader.Register("S0_Prototype", [](host::Scene&) {});
        _stepper.Start("S0_Prototype");
        _stepper.SetInputScript(&_services.script);
    }

    host::Scene& GetScene() { return *_stepper.CurrentScene(); }
    host::Time& GetTime() { return _stepper.GetTime(); }
    host::FrameStepper& Stepper() { return _stepper; }
    const std::vector<std::string>& LogLines() const { return _services.logLines; }

    host::Camera& AddCamera(host::Vec3 position = {6.0f, 1.6f, -10.0f}, float orthographicSize = 6.0f) {
        host::GameObject& object = GetScene().CreateObject("Main Camera");
        object.SetLocalPosition(position);
        host::Camera& camera = object.AddComponent<host::Camera>();
        camera.SetOrthographicSize(orthographicSize);
        camera.SetMain(true);
        return camera;
    }
    S0SceneController& AddController(S0Scenario scenario,
                                     std::optional<S0PrototypeConfig> config = S0PrototypeConfig{}) {
        S0SceneController& controller =
            GetScene().CreateObject("S0 Controller").AddComponent<S0SceneController>();
        controller.EditorConfigure(scenario, std::move(config));
        return controller;
    }

    /// One frame (with R pressed when asked, released the frame after).
    void RunFrame(bool pressR = false) {
        if (pressR) {
            const long frame = _stepper.FrameIndex();
            _services.script.Add(frame,
                                 host::InputEvent::KeyEvent(host::InputEvent::Kind::KeyDown, host::Key::R));
            _services.script.Add(frame + 1,
                                 host::InputEvent::KeyEvent(host::InputEvent::Kind::KeyUp, host::Key::R));
        }
        _stepper.Step(host::FrameDrawing::Skip);
    }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i)
            RunFrame();
    }

private:
    fixtures::LoopServices _services;
    host::NullPlatform _platform;
    host::FrameStepper _stepper{_platform, _services.loader, _services.log, _services.resources,
                                &_services.Store()};
};

} // namespace game::test
