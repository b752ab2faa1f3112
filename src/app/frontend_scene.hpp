// The front end scene "S2_Frontend", the scene the game opens on: a camera clearing to the page colour
// and the object carrying S2FrontEndController.
#pragma once

#include "game/flow/s2_front_end_controller.hpp"

namespace host {
class Scene;
}

namespace app {

inline constexpr const char* FrontEndSceneName = game::S2FrontEndController::SceneName;

/// Builds "Main Camera" and "S2 FrontEnd" with the controller.
void BuildFrontEndScene(host::Scene& scene);

} // namespace app
