#include "host/gui/gui.hpp"

#include "host/scene/scene.hpp"

namespace host {

void Gui::RunPasses(Scene& scene) {
    scene.RunGui();
}

} // namespace host
