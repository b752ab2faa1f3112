// A prototype scene driven frame by frame as the host loop drives it (1/60 s frames, fixed steps first),
// without a window: for the scene's tests and the determinism goldens.
#pragma once

#include "game/domain/s0_prototype_config.hpp"
#include "game/level/s0_scenario.hpp"
#include "game/level/s0_scene_controller.hpp"
#include "host/input/input.hpp"
#include "host/log/log.hpp"
#include "host/render/camera.hpp"
#include "host/resources/resources.hpp"
#include "host/runtime/scene_loader.hpp"
#include "host/scene/scene.hpp"
#include "host/screen/screen.hpp"
#include "host/time/time.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game::test {

class S0SceneLoop {
public:
    explicit S0SceneLoop(std::vector<std::filesystem::path> resourceFolders = {})
        : _resources(std::move(resourceFolders)) {}

    host::Scene& GetScene() { return _scene; }
    host::Time& GetTime() { return _time; }
    const std::vector<std::string>& LogLines() const { return _logLines; }

    host::Camera& AddCamera(host::Vec3 position = {6.0f, 1.6f, -10.0f}, float orthographicSize = 6.0f) {
        host::GameObject& object = _scene.CreateObject("Main Camera");
        object.SetLocalPosition(position);
        host::Camera& camera = object.AddComponent<host::Camera>();
        camera.SetOrthographicSize(orthographicSize);
        camera.SetMain(true);
        return camera;
    }
    S0SceneController& AddController(S0Scenario scenario,
                                     std::optional<S0PrototypeConfig> config = S0PrototypeConfig{}) {
        S0SceneController& controller =
            _scene.CreateObject("S0 Controller").AddComponent<S0SceneController>();
        controller.EditorConfigure(scenario, std::move(config));
        return controller;
    }

    /// One frame: its fixed steps, the updates (with R pressed when asked, released the frame after),
    /// the pre-render poses.
    void RunFrame(bool pressR = false) {
        std::vector<host::InputEvent> events;
        if (_releaseR)
            events.push_back(host::InputEvent::KeyEvent(host::InputEvent::Kind::KeyUp, host::Key::R));
        if (pressR)
            events.push_back(host::InputEvent::KeyEvent(host::InputEvent::Kind::KeyDown, host::Key::R));
        _releaseR = pressR;
        _input.BeginFrame(events);
        const int steps = _time.BeginFrame(1.0f / 60.0f);
        for (int i = 0; i < steps; ++i) {
            _time.BeginFixedStep();
            _scene.RunFixedUpdate(_time.FixedDeltaTime());
            _time.EndFixedStep();
            _scene.FlushDestroyed();
        }
        _scene.RunUpdate();
        _scene.FlushDestroyed();
        _scene.RunBeforeRender(_time.InterpolationAlpha());
    }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i)
            RunFrame();
    }

private:
    bool _releaseR = false;
    std::vector<std::string> _logLines;
    host::Log _log = host::Log::Capturing(_logLines);
    host::Time _time;
    host::Input _input;
    host::Screen _screen;
    host::Resources _resources;
    host::SceneLoader _loader;
    host::Scene _scene{"S0_Prototype",
                       {.time = &_time,
                        .input = &_input,
                        .screen = &_screen,
                        .log = &_log,
                        .loader = &_loader,
                        .resources = &_resources}};
};

} // namespace game::test
