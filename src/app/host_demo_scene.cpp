#include "app/host_demo_scene.hpp"

#include "host/scene/scene.hpp"

namespace app {

void BuildHostDemoScene(host::Scene& scene) {
    scene.CreateObject("Demo");
}

} // namespace app
