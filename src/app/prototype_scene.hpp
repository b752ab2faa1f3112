// The stand-alone prototype test scene "S0_Prototype": a camera over the plain course and the object
// carrying S0SceneController with its scenario and configuration.
#pragma once

#include "app/app_options.hpp"
#include "game/level/s0_scenario.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {
class Scene;
class SceneLoader;
} // namespace host

namespace app {

inline constexpr const char* PrototypeSceneName = "S0_Prototype";
/// The scene flag that picks the course family; Flat when absent.
inline constexpr const char* ScenarioFlag = "--scenario";

/// "Flat", "Slope" or "Pit" (exactly so); anything else is no scenario.
std::optional<game::S0Scenario> ParseScenario(std::string_view text);

/// The scenario named by the last --scenario among the scene flags, Flat without one; false with a
/// message for a name that is not a scenario.
bool ScenarioFromSceneArgs(const std::vector<std::pair<std::string, std::string>>& sceneArgs,
                           game::S0Scenario& scenario, std::string& error);

/// Builds the scene's objects: "Main Camera" framing the course from the start wall to past the goal,
/// and "S0 Controller" with the controller set to `scenario` and the default configuration.
void BuildPrototypeScene(host::Scene& scene, game::S0Scenario scenario);

/// Registers "S0_Prototype" with the scenario of the command line's --scenario (Flat without one);
/// false with a message for a bad scenario name.
bool RegisterPrototypeScene(host::SceneLoader& loader, const AppOptions& options, std::string& error);

} // namespace app
