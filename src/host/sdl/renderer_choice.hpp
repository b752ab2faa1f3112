// Which SDL renderer a window asks for: what the player forced (a flag or VANTOREL_RENDERER), else an
// accelerated one unless its OpenGL is a rasteriser that runs on the CPU.
#pragma once

#include <string>
#include <string_view>

namespace host {

struct RendererChoice {
    enum class Kind {
        Auto,        // accelerated when there is a GPU behind it, else SDL's software renderer
        Accelerated, // SDL's first accelerated renderer, whatever runs behind it
        Software,    // SDL's software renderer on the window's surface
        Driver,      // one SDL render driver by name: opengl, opengles2, ...
    };
    Kind kind = Kind::Auto;
    std::string driver; // Driver only
    /// Where the choice came from, for --verbose: "--renderer", "VANTOREL_RENDERER", or empty for none.
    std::string source;

    /// "auto" (or empty), "accelerated", "software", or an SDL render driver's name, in any case. False,
    /// leaving `out` alone, for anything but one word of letters, digits and '_'.
    static bool Parse(std::string_view text, std::string source, RendererChoice& out);
};

/// True for the OpenGL renderer strings of rasterisers that run on the CPU (Mesa's llvmpipe, softpipe
/// and swrast, SwiftShader, Microsoft's GDI renderer): there a texture blit costs as much as drawing.
bool IsCpuRasteriser(std::string_view glRenderer);

} // namespace host
