// The executable's scenes by name, each with the flags it reads bound into its builder.
#include "app/scene_registry.hpp"

#include "app/editor_scene.hpp"
#include "app/frontend_scene.hpp"
#include "app/host_demo_scene.hpp"
#include "app/prototype_scene.hpp"

namespace app {

// Chooses the name of the scene to open from the parsed options and registers the scene builders
// under those same name constants.
std::string DefaultSceneName() {
    return FrontEndSceneName;
}

std::string StartSceneName(const AppOptions& options) {
    if (!options.scene.empty())
        return options.scene;
    return CarFromSceneArgs(options.sceneArgs) ? EditorSceneName : DefaultSceneName();
}

std::vector<std::string> SceneFlags() {
    return {ScenarioFlag, LevelFlag, CarFlag};
}

bool RegisterScenes(host::SceneLoader& loader, const AppOptions& options, std::string& error) {
    loader.Register(FrontEndSceneName, BuildFrontEndScene);
    loader.Register(HostDemoSceneName, BuildHostDemoScene);
    // The && stops at the first failure, so error keeps the prototype's message and the editor
    // scene is not registered then.
    return RegisterPrototypeScene(loader, options, error) && RegisterEditorScene(loader, options, error);
}

} // namespace app
