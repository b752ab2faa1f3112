// The game loop: one frame is input, fixed steps, updates, destruction and scene switch, world, GUI, present.
#pragma once

#include "host/gui/gui.hpp"
#include "host/input/input.hpp"
#include "host/input/input_script.hpp"
#include "host/log/log.hpp"
#include "host/platform/platform.hpp"
#include "host/render/world_renderer.hpp"
#include "host/resources/resources.hpp"
#include "host/runtime/scene_loader.hpp"
#include "host/scene/scene.hpp"
#include "host/screen/screen.hpp"
#include "host/time/time.hpp"

#include <filesystem>
#include <memory>
#include <string>

namespace host {

class PreferenceStore;

class Runtime {
public:
    /// Everything passed in must outlive the runtime.
    Runtime(Platform& platform, SceneLoader& scenes, Log& log, Resources& resources,
            PreferenceStore* prefs = nullptr);
    ~Runtime();

    /// Builds the first scene at once; false for an unknown name.
    bool Start(const std::string& sceneName);
    /// Runs one frame; false once the player has closed the game. With `capture`, the finished frame
    /// is read back into it before it is presented.
    bool RunFrame(Image* capture = nullptr);
    /// Runs frames until closed, or exactly `frames` of them when positive; writes the last frame to
    /// `screenshot` when it is not empty. Returns the process exit code.
    int Run(long frames, const std::filesystem::path& screenshot);

    /// Headless runs take their input from a script, by frame number.
    void SetInputScript(InputScript* script) { _script = script; }

    Scene* CurrentScene() const { return _scene.get(); }
    Time& GetTime() { return _time; }
    Input& GetInput() { return _input; }
    Screen& GetScreen() { return _screen; }
    Gui& GetGui() { return _gui; }
    Platform& GetPlatform() { return _platform; }
    long FrameIndex() const { return _frameIndex; }
    HostServices Services();

private:
    void SwitchTo(const std::string& name);
    void ApplyPendingSwitch();

    Platform& _platform;
    SceneLoader& _scenes;
    Log& _log;
    Resources& _resources;
    PreferenceStore* _prefs;
    Time _time;
    Input _input;
    Screen _screen;
    Gui _gui;
    WorldRenderer _world;
    InputScript* _script = nullptr;
    std::unique_ptr<Scene> _scene;
    std::vector<InputEvent> _events;
    long _frameIndex = 0;
};

} // namespace host
