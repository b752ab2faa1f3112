// Building and registering the prototype scene, with its scenario taken from the command line.
#include "app/prototype_scene.hpp"

#include "game/domain/s0_prototype_config.hpp"
#include "game/level/s0_scenario_factory.hpp"
#include "game/level/s0_scene_controller.hpp"
#include "host/render/camera.hpp"
#include "host/runtime/scene_loader.hpp"
#include "host/scene/scene.hpp"
#include "host/screen/screen.hpp"

#include <algorithm>

namespace app {

namespace {

// The start wall's outer face is at x -4; a little margin keeps it off the screen edge.
constexpr float ViewLeft = -4.6f;
// The run carries on after the finish until the car rolls off the far end of the plain course (19.45 m
// at most), so the view reaches past that end, or further past a goal set far out.
constexpr float ViewRightAtLeast = 20.0f;
constexpr float ViewPastGoal = 5.0f;
// World height the view shows at least: the pit's marker below and the backdrop above.
constexpr float MinimumHalfHeight = 4.6f;
constexpr float ViewCentreY = 1.6f;

} // namespace

std::optional<game::S0Scenario> ParseScenario(std::string_view text) {
    for (game::S0Scenario s : {game::S0Scenario::Flat, game::S0Scenario::Slope, game::S0Scenario::Pit})
        if (text == game::ScenarioName(s))
            return s;
    return std::nullopt;
}

bool ScenarioFromSceneArgs(const std::vector<std::pair<std::string, std::string>>& sceneArgs,
                           game::S0Scenario& scenario, std::string& error) {
    scenario = game::S0Scenario::Flat;
    for (const auto& [flag, value] : sceneArgs) {
        if (flag != ScenarioFlag)
            continue;
        const std::optional<game::S0Scenario> parsed = ParseScenario(value);
        if (!parsed) {
            error = std::string(ScenarioFlag) + " needs Flat, Slope or Pit, not \"" + value + "\"";
            return false;
        }
        scenario = *parsed;
    }
    return true;
}

void BuildPrototypeScene(host::Scene& scene, game::S0Scenario scenario) {
    const game::S0PrototypeConfig config;
    const float right =
        std::max(game::S0ScenarioFactory::SuccessX(scenario, config) + ViewPastGoal, ViewRightAtLeast);
    float aspect = 16.0f / 9.0f;
    if (const host::Screen* screen = scene.Host().screen; screen != nullptr && screen->Height() > 0)
        aspect = static_cast<float>(screen->Width()) / static_cast<float>(screen->Height());
    const float halfHeight = std::max((right - ViewLeft) * 0.5f / std::max(aspect, 0.1f), MinimumHalfHeight);

    host::GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetLocalPosition({(ViewLeft + right) * 0.5f, ViewCentreY, -10.0f});
    host::Camera& camera = cameraObject.AddComponent<host::Camera>();
    camera.SetOrthographicSize(halfHeight);
    camera.SetMain(true);

    host::GameObject& controllerObject = scene.CreateObject("S0 Controller");
    controllerObject.AddComponent<game::S0SceneController>().EditorConfigure(scenario, config);
}

bool RegisterPrototypeScene(host::SceneLoader& loader, const AppOptions& options, std::string& error) {
    game::S0Scenario scenario = game::S0Scenario::Flat;
    if (!ScenarioFromSceneArgs(options.sceneArgs, scenario, error))
        return false;
    loader.Register(PrototypeSceneName,
                    [scenario](host::Scene& scene) { BuildPrototypeScene(scene, scenario); });
    return true;
}

} // namespace app
