// Builds the front end scene the game opens on.
#include "app/frontend_scene.hpp"

#include "game/audio/sound_director.hpp"
#include "game/flow/front_end_styles.hpp"
#include "game/flow/s2_front_end_controller.hpp"
#include "host/render/camera.hpp"
#include "host/scene/scene.hpp"

namespace app {

void BuildFrontEndScene(host::Scene& scene) {
    // The pages cover the safe area; what lies outside it (notches, --safe-area insets) shows the
    // camera's clear colour, so it is the page colour.
    host::GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetLocalPosition({0.0f, 0.0f, -10.0f});
    host::Camera& camera = cameraObject.AddComponent<host::Camera>();
    camera.SetBackgroundColor(game::FrontEndStyles::PageColour());
    camera.SetMain(true);

    host::GameObject& controllerObject = scene.CreateObject("S2 FrontEnd");
    controllerObject.AddComponent<game::S2FrontEndController>();
    // After the controller, so a press on the sound switch is heard in the pass that made it.
    controllerObject.AddComponent<game::SoundDirector>();
}

} // namespace app
