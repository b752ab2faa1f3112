// The two platforms: a real SDL window, and a headless offscreen surface driven by a fixed frame time.
#pragma once

#include "host/platform/platform.hpp"
#include "host/sdl/renderer_choice.hpp"

#include <memory>
#include <string>

namespace host {

struct WindowOptions {
    std::string title = "Vantorel";
    SizeInt size{1280, 720};
    bool fullscreen = false;
    /// Off: the game paces its own frames even where the renderer could wait for the display.
    bool vsync = true;
    /// What the player forced; with no source, VANTOREL_RENDERER is read, then the game chooses.
    RendererChoice renderer;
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
    std::string openGl; // the OpenGL driver's own name (GL_RENDERER) when the renderer was an OpenGL one
    std::string why;    // why this renderer, for --verbose; empty where nothing was chosen

    /// One line, for example "video driver x11, renderer opengl (accelerated, vsync)", then why.
    std::string Summary() const;
};

/// Opens a window with an accelerated renderer when there is a GPU behind it, else SDL's software
/// renderer (whose kept pictures then spare the CPU the redrawing); the player may force either, or one
/// SDL render driver, and SDL_RENDER_DRIVER still picks SDL's own choice. Without a real display it opens
/// nothing (see WindowFailure), unless the player chose the video driver through SDL_VIDEODRIVER. Without
/// vsync the platform paces frames to the screen's target rate itself.
std::unique_ptr<Platform> CreateWindowPlatform(const WindowOptions& options, WindowFailure& failure,
                                               PlatformInfo* info = nullptr);

/// The software renderer on an RGBA surface of the given size; no display needed.
/// Every frame lasts exactly 1/60 s.
std::unique_ptr<Platform> CreateHeadlessPlatform(SizeInt size, std::string& error,
                                                 PlatformInfo* info = nullptr);

} // namespace host
