// The game loop on a window or headless: frames from the frame stepper, paced to the screen's target
// rate, until the player closes the game or a number of frames has run.
#pragma once

#include "host/runtime/frame_stepper.hpp"

#include <filesystem>

namespace host {

class Runtime {
public:
    /// Everything passed in must outlive the runtime.
    Runtime(Platform& platform, SceneLoader& scenes, Log& log, Resources& resources,
            PreferenceStore* prefs = nullptr)
        : _stepper(platform, scenes, log, resources, prefs) {}

    /// Builds the first scene at once; false for an unknown name.
    bool Start(const std::string& sceneName) { return _stepper.Start(sceneName); }
    /// Runs one frame; false once the player has closed the game.
    bool RunFrame(Image* capture = nullptr) { return _stepper.Step(FrameDrawing::Draw, capture); }
    /// Runs frames until closed, or exactly `frames` of them when positive; writes the last frame to
    /// `screenshot` when it is not empty. Returns the process exit code.
    int Run(long frames, const std::filesystem::path& screenshot);

    /// Headless runs take their input from a script, by frame number.
    void SetInputScript(InputScript* script) { _stepper.SetInputScript(script); }

    FrameStepper& Stepper() { return _stepper; }
    Scene* CurrentScene() const { return _stepper.CurrentScene(); }
    Time& GetTime() { return _stepper.GetTime(); }
    Input& GetInput() { return _stepper.GetInput(); }
    Screen& GetScreen() { return _stepper.GetScreen(); }
    Gui& GetGui() { return _stepper.GetGui(); }
    Platform& GetPlatform() { return _stepper.GetPlatform(); }
    long FrameIndex() const { return _stepper.FrameIndex(); }

private:
    FrameStepper _stepper;
};

} // namespace host
