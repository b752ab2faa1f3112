// The executable's flags, parsed into a value; a bad flag is a message, never an exception.
#pragma once

#include "host/math/rect.hpp"
#include "host/sdl/renderer_choice.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    std::string scene; // empty: the game's opening scene
    std::optional<std::filesystem::path> dataDir;
    host::SizeInt window{1280, 720};
    bool fullscreen = false;
    int safeLeft = 0, safeTop = 0, safeRight = 0, safeBottom = 0;
    bool headless = false;
    long frames = 0;                  // 0: until the window closes
    std::filesystem::path screenshot; // the last frame, headless: after --frames N or the script's end
    /// A play script run headless at fixed frames (commands one a line).
    std::optional<std::filesystem::path> script;
    /// Headless: what the game would have played, rendered at the fixed frame time into this WAV file.
    std::filesystem::path audioOut;
    bool verbose = false; // say on standard error which video driver and renderer run, and why
    /// The window's renderer as the player forced it (auto, accelerated, software or an SDL driver's
    /// name); no source: VANTOREL_RENDERER, else the game's own choice.
    host::RendererChoice renderer;
    /// Scene-specific flags passed through (for example --scenario Slope).
    std::vector<std::pair<std::string, std::string>> sceneArgs;
};

struct ParseResult {
    std::optional<AppOptions> options;
    std::string error;
};

/// Parses the words after the program name. `sceneFlags` are the extra value flags scenes accept.
ParseResult ParseAppOptions(const std::vector<std::string>& args, const std::vector<std::string>& sceneFlags);

} // namespace app
