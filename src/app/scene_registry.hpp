// Every scene the executable can open, by name, and the scene-specific flags they accept.
#pragma once

#include "app/app_options.hpp"
#include "host/runtime/scene_loader.hpp"

#include <string>
#include <vector>

namespace app {

/// The scene the game opens on when --scene is not given.
std::string DefaultSceneName();
/// The scene this run opens on: --scene's, else the editor for a shared car (--car), else the default.
std::string StartSceneName(const AppOptions& options);
/// Flags such as --scenario that a scene reads from the command line.
std::vector<std::string> SceneFlags();
/// Registers every scene; scene flags from the command line are bound into their builders.
/// Returns false with a message when a scene flag has a bad value.
bool RegisterScenes(host::SceneLoader& loader, const AppOptions& options, std::string& error);

} // namespace app
