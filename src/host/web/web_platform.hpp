// The browser's platform: the page's canvas through SDL's WebGL renderer, frames called by the browser.
#pragma once

#include "host/platform/platform.hpp"
#include "host/sdl/sdl_platforms.hpp"

#include <memory>
#include <string>

namespace host {

struct WebPlatformOptions {
    /// Every frame lasts exactly 1/60 s (scripted play), instead of the time the browser took.
    bool fixedFrames = false;
};

/// Opens the canvas at the device's pixel ratio; it follows the page's size and rotation. Null with a
/// message when the browser gives no renderer at all.
std::unique_ptr<Platform> CreateWebPlatform(const WebPlatformOptions& options, std::string& error,
                                            PlatformInfo* info = nullptr);

} // namespace host
