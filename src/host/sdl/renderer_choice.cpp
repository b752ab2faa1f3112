// Reading a player's renderer choice, and telling a GPU from a rasteriser on the CPU by its OpenGL name.
#include "host/sdl/renderer_choice.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace host {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

bool RendererChoice::Parse(std::string_view text, std::string source, RendererChoice& out) {
    const std::string name = Lower(text);
    const bool word = name.size() <= 32 && std::all_of(name.begin(), name.end(), [](unsigned char c) {
                          return std::isalnum(c) != 0 || c == '_';
                      });
    if (!word)
        return false;
    RendererChoice choice;
    choice.source = std::move(source);
    if (name.empty() || name == "auto")
        choice.kind = Kind::Auto;
    else if (name == "accelerated")
        choice.kind = Kind::Accelerated;
    else if (name == "software")
        choice.kind = Kind::Software;
    else {
        choice.kind = Kind::Driver;
        choice.driver = name;
    }
    out = std::move(choice);
    return true;
}

bool IsCpuRasteriser(std::string_view glRenderer) {
    // Mesa names its CPU drivers in GL_RENDERER ("llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe",
    // "Software Rasterizer" for swrast); SwiftShader and Windows' fallback name themselves too.
    static constexpr std::array<std::string_view, 6> Names = {
        "llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "gdi generic"};
    const std::string name = Lower(glRenderer);
    return std::any_of(Names.begin(), Names.end(),
                       [&](std::string_view cpu) { return name.find(cpu) != std::string::npos; });
}

} // namespace host
