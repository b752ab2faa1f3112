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
};

/// Opens a window with an accelerated renderer when there is one, else the software renderer.
/// Null with a reason in `error` when no window can be opened (for example, no display).
std::unique_ptr<Platform> CreateWindowPlatform(const WindowOptions& options, std::string& error);

/// The software renderer on an RGBA surface of the given size; no display needed.
/// Every frame lasts exactly 1/60 s.
std::unique_ptr<Platform> CreateHeadlessPlatform(SizeInt size, std::string& error);

} // namespace host
