// A small built-in scene that shows the host at work: sprites, a polyline and a box falling onto ground.
#pragma once

namespace host {
class Scene;
}

namespace app {

inline constexpr const char* HostDemoSceneName = "HostDemo";
void BuildHostDemoScene(host::Scene& scene);

} // namespace app
