// The two platforms: a real SDL window, and a headless offscreen surface driven by a fixed frame time.
#pragma once

#include "host/platform/platform.hpp"

#include <memory>
#include <string>

namespace host {

struct WindowOptions {
    std::string title = "Vantorel";
    SizeInt size{1280, 720};
    bool fullscreen = false;
    /// Off: the game paces its own frames even where the renderer could wait for the display.
    bool vsync = true;
};

/// Why no window opened. `noDisplay`: SDL found no real display and fell back to a video driver that
/// shows nothing; `message` then names what was checked (DISPLAY, WAYLAND_DISPLAY).
struct WindowFailure {
    bool noDisplay = false;
    std::string message;
};

/// What a platform runs on, for a player's or a maintainer's report.
struct PlatformInfo {
    std::string videoDriver; // SDL's: x11, wayland, kmsdrm, dummy ...
    std::string renderer;    // SDL's: opengl, opengles2, software ...
    bool accelerated = false;
    bool vsync = false;

    /// One line, for example "video driver x11, renderer opengl (accelerated, vsync)".
    std::string Summary() const;
};

/// Opens a window with an accelerated renderer when there is one, else the software renderer. Without a
/// real display it opens nothing (see WindowFailure), unless the player chose the video driver through
/// SDL_VIDEODRIVER. Without vsync the platform paces frames to the screen's target rate itself.
std::unique_ptr<Platform> CreateWindowPlatform(const WindowOptions& options, WindowFailure& failure,
                                               PlatformInfo* info = nullptr);

/// The software renderer on an RGBA surface of the given size; no display needed.
/// Every frame lasts exactly 1/60 s.
std::unique_ptr<Platform> CreateHeadlessPlatform(SizeInt size, std::string& error,
                                                 PlatformInfo* info = nullptr);

} // namespace host
