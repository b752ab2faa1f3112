// Drives a scene's GUI without a display: feeds pointer events through Input frame by frame and
// presses controls found by their text, as a player would.
#pragma once

#include "host/gui/gui.hpp"
#include "host/input/input.hpp"

#include <optional>
#include <span>
#include <string_view>

namespace host {

class Scene;
class Screen;

class GuiTestDriver {
public:
    GuiTestDriver(Input& input, Screen& screen, Gui& gui, Scene& scene)
        : _input(input), _screen(screen), _gui(gui), _scene(scene) {}

    /// Clears the device before each frame's GUI (for screenshots); off by default.
    void ClearEachFrame(RenderDevice& device, Color color) {
        _device = &device;
        _clear = color;
    }
    /// One frame: the events, then the GUI's passes.
    void RunFrame(std::span<const InputEvent> events = {});

    /// The topmost element of the last paint pass showing exactly this text, buttons first; null if none.
    const GuiDrawRecord* Find(std::string_view text) const;
    /// Presses and releases at a GUI point over two frames (the pointer goes down in one frame and
    /// comes up in the next), with the mouse or, when touch is set, a finger.
    void PressAt(Vec2 guiPoint, bool touch = false);
    /// Presses the element found by Find at its centre; false (and no input) when none shows the text.
    bool Press(std::string_view text, bool touch = false);

    /// GUI point (top left origin) to screen point (bottom left origin).
    Vec2 ToScreen(Vec2 guiPoint) const;

private:
    Input& _input;
    Screen& _screen;
    Gui& _gui;
    Scene& _scene;
    RenderDevice* _device = nullptr;
    Color _clear{0.0f, 0.0f, 0.0f, 1.0f};
    std::int64_t _nextFinger = 1;
};

} // namespace host
