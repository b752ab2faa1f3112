// A player's renderer choice as typed, and the OpenGL driver names that mean a rasteriser on the CPU.
#include "host/sdl/renderer_choice.hpp"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(RendererChoice, NamesParseInAnyCaseAndAnythingElseIsRefused) {
    using Kind = RendererChoice::Kind;
    struct Case {
        const char* text;
        bool ok;
        Kind kind;
        const char* driver;
    };
    const Case cases[] = {
        {"", true, Kind::Auto, ""},
        {"auto", true, Kind::Auto, ""},
        {"Software", true, Kind::Software, ""},
        {"ACCELERATED", true, Kind::Accelerated, ""},
        {"opengl", true, Kind::Driver, "opengl"},
        {"OpenGLES2", true, Kind::Driver, "opengles2"},
        {"direct3d11", true, Kind::Driver, "direct3d11"},
        {"open gl", false, Kind::Auto, ""},
        {"opengl;rm", false, Kind::Auto, ""},
        {"../software", false, Kind::Auto, ""},
        {"averyveryveryveryverylongdrivername", false, Kind::Auto, ""},
    };
    for (const Case& c : cases) {
        RendererChoice choice;
        choice.source = "before";
        EXPECT_EQ(RendererChoice::Parse(c.text, "--renderer", choice), c.ok) << c.text;
        EXPECT_EQ(choice.kind, c.kind) << c.text;
        EXPECT_EQ(choice.driver, c.driver) << c.text;
        // A refused text leaves the choice as it was; a good one says where it came from.
        EXPECT_EQ(choice.source, c.ok ? "--renderer" : "before") << c.text;
    }
}

TEST(RendererChoice, OnlyRasterisersOnTheCpuAreToldApart) {
    struct Case {
        const char* glRenderer;
        bool cpu;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"Google SwiftShader", true},
        {"GDI Generic", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl (Apple M1)", false},
        {"", false}, // no OpenGL name: nothing to go by
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsCpuRasteriser(c.glRenderer), c.cpu) << c.glRenderer;
}

} // namespace
} // namespace host
