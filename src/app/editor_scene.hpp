// The build editor scene "S1_BuildEditor": the main camera and the object carrying the editor controller
// with the game's configuration and build rules.
#pragma once

#include "app/app_options.hpp"
#include "game/build/editor/s1_build_editor_controller.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host {
class Scene;
class SceneLoader;
class SessionValues;
} // namespace host

namespace app {

inline constexpr const char* EditorSceneName = game::S1BuildEditorController::SceneName;
/// The scene flag that opens the editor on a level, 1 … 10.
inline constexpr const char* LevelFlag = "--level";
/// The scene flag that opens the editor with a friend's car from its share code (on the web: ?car=).
inline constexpr const char* CarFlag = "--car";

/// The level of the last --level among the scene flags, nothing without one; false with a message for
/// anything but a whole number from 1 to the number of levels.
bool LevelFromSceneArgs(const std::vector<std::pair<std::string, std::string>>& sceneArgs,
                        std::optional<std::int32_t>& level, std::string& error);

/// Builds the scene's objects: "Main Camera" (the controller places it) and "S1 Build Editor" with the
/// controller and the default configuration and rules.
void BuildEditorScene(host::Scene& scene);

/// Registers "S1_BuildEditor". False with a message for a bad --level.
bool RegisterEditorScene(host::SceneLoader& loader, const AppOptions& options, std::string& error);
/// A --level on the command line becomes the run's level once, before the first scene, as if the player
/// had chosen it on the front end. A --car's code goes to the session for the editor to import; without a
/// --level the level is the one the car was built for, when the code can be read.
void ApplyEditorSceneLevel(const AppOptions& options, host::SessionValues& session);
/// The code of the last --car among the scene flags, if any.
std::optional<std::string>
CarFromSceneArgs(const std::vector<std::pair<std::string, std::string>>& sceneArgs);

} // namespace app
