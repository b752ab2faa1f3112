#include "app/scene_registry.hpp"

#include "app/host_demo_scene.hpp"

namespace app {

std::string DefaultSceneName() {
    return HostDemoSceneName;
}

std::vector<std::string> SceneFlags() {
    return {};
}

bool RegisterScenes(host::SceneLoader& loader, const AppOptions&, std::string&) {
    loader.Register(HostDemoSceneName, BuildHostDemoScene);
    return true;
}

} // namespace app
