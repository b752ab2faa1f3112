// The platform facilities a scene's components reach, handed to every scene by the runtime.
#pragma once

namespace host {

class Time;
class Input;
class Screen;
class Log;
class SceneLoader;
class Resources;
class Gui;
class PreferenceStore;
class AudioOut;
class SessionValues;
class Clipboard;

/// Non-owning; the frame stepper owns every facility and outlives its scenes, and a running scene has
/// every one of them, so components use them without checking. Only a test that builds a scene by hand
/// for host pieces that never reach a facility may leave it null.
struct HostServices {
    Time* time = nullptr;
    Input* input = nullptr;
    Screen* screen = nullptr;
    Log* log = nullptr;
    SceneLoader* loader = nullptr;
    Resources* resources = nullptr;
    Gui* gui = nullptr;
    PreferenceStore* prefs = nullptr;
    AudioOut* audio = nullptr;
    /// What the run carries from one scene to the next; owned by the frame stepper.
    SessionValues* session = nullptr;
    /// The system's clipboard in a window, one in memory headless and in tests.
    Clipboard* clipboard = nullptr;
};

} // namespace host
