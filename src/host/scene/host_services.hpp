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

/// Non-owning; the runtime (or a test fixture) owns every facility and outlives its scenes.
/// A facility a test does not need may be null.
struct HostServices {
    Time* time = nullptr;
    Input* input = nullptr;
    Screen* screen = nullptr;
    Log* log = nullptr;
    SceneLoader* loader = nullptr;
    Resources* resources = nullptr;
    Gui* gui = nullptr;
    PreferenceStore* prefs = nullptr;
};

} // namespace host
