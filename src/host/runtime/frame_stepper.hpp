// One frame of the game, the same on a window, headless, in the simulation tools and in tests: input,
// fixed steps, updates, scene switch, start, world, GUI passes, present, releases, scene switch.
#pragma once

#include "host/audio/audio_out.hpp"
#include "host/gui/gui.hpp"
#include "host/input/input.hpp"
#include "host/input/input_script.hpp"
#include "host/log/log.hpp"
#include "host/platform/platform.hpp"
#include "host/prefs/preference_store.hpp"
#include "host/render/frame_layer.hpp"
#include "host/render/world_renderer.hpp"
#include "host/resources/resources.hpp"
#include "host/runtime/scene_loader.hpp"
#include "host/runtime/session_values.hpp"
#include "host/scene/scene.hpp"
#include "host/screen/screen.hpp"
#include "host/time/time.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {

/// Whether a frame is drawn. A frame that is not drawn still runs every phase that can change the game
/// (input, fixed steps, updates, the GUI's pointer passes, scene switches); it skips the poses
/// interpolated between fixed steps, the world render and the GUI's paint pass, which only read the
/// game. The simulation tools run that way.
enum class FrameDrawing : std::uint8_t { Draw, Skip };

class FrameStepper {
public:
    /// Everything passed in must outlive the stepper. Without a preference store the game gets one
    /// in memory, so every scene always has all of its host's services.
    FrameStepper(Platform& platform, SceneLoader& scenes, Log& log, Resources& resources,
                 PreferenceStore* prefs = nullptr);
    ~FrameStepper();
    FrameStepper(const FrameStepper&) = delete;
    FrameStepper& operator=(const FrameStepper&) = delete;

    /// Builds the first scene at once; false for an unknown name.
    bool Start(const std::string& sceneName);
    /// Runs one frame; false once the player has closed the game. With `capture`, the finished frame
    /// is read back into it before it is presented (left empty when the device cannot).
    bool Step(FrameDrawing drawing = FrameDrawing::Draw, Image* capture = nullptr);

    /// The game goes out of sight: the scene hears it (a running test pauses) and unsaved progress is
    /// saved, since the player may never come back.
    void PauseForBackground();

    /// Scripted input joins the platform's events, by frame number.
    void SetInputScript(InputScript* script) { _script = script; }

    Scene* CurrentScene() const { return _scene.get(); }
    Time& GetTime() { return _time; }
    Input& GetInput() { return _input; }
    Screen& GetScreen() { return _screen; }
    Gui& GetGui() { return _gui; }
    /// The world's renderer, to see what the last drawn frame did.
    const WorldRenderer& World() const { return _world; }
    /// The whole frame's kept picture, to see what the last drawn frame did.
    const FrameLayer& Layer() const { return _frameLayer; }
    Platform& GetPlatform() { return _platform; }
    PreferenceStore& Prefs() { return *_prefs; }
    /// The sound output: the system's device on a window, nothing headless unless a render is asked for.
    AudioOut& GetAudio() { return _audio; }
    /// This run's cross-scene values, its own and no other stepper's.
    SessionValues& Session() { return _session; }
    /// The platform's clipboard, or this run's own in memory when the platform has none.
    Clipboard& GetClipboard() { return *_clipboard; }
    Log& GetLog() { return _log; }
    /// Frames stepped so far; the frame being stepped has this number.
    long FrameIndex() const { return _frameIndex; }
    HostServices Services();

private:
    void SwitchTo(const std::string& name);
    void ApplyPendingSwitch();

    Platform& _platform;
    SceneLoader& _scenes;
    Log& _log;
    Resources& _resources;
    std::optional<PreferenceStore> _ownPrefs;
    PreferenceStore* _prefs;
    SessionValues _session;
    MemoryClipboard _memoryClipboard;
    Clipboard* _clipboard;
    Time _time;
    Input _input;
    Screen _screen;
    FrameLayer _frameLayer; // the GUI draws through it
    Gui _gui;
    WorldRenderer _world;
    AudioOut _audio; // outlives the scene, whose components reach it until the end
    InputScript* _script = nullptr;
    std::unique_ptr<Scene> _scene;
    std::vector<InputEvent> _events;
    long _frameIndex = 0;
};

} // namespace host
