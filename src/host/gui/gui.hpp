// The immediate-mode GUI: runs the scene's GUI code once per pointer event and once to paint.
#pragma once

#include "host/render/render_device.hpp"

namespace host {

class Scene;
class Input;
class Screen;

class Gui {
public:
    Gui(RenderDevice& device, Input& input, Screen& screen)
        : _device(device), _input(input), _screen(screen) {}
    /// One frame's GUI: a pass per pointer event of the frame, then the painting pass.
    void RunPasses(Scene& scene);

private:
    RenderDevice& _device;
    Input& _input;
    Screen& _screen;
};

} // namespace host
