// Which renderer a real window gets under a virtual display, whose OpenGL runs on the CPU: the software
// renderer with its kept pictures unless the player forces another through the flag, VANTOREL_RENDERER
// or SDL's own SDL_RENDER_DRIVER; a renderer that cannot be had is a message, never a silent other one.
// Skipped with the reason when no virtual display can start.
#include "fixtures/virtual_display.hpp"
#include "host/sdl/sdl_platforms.hpp"
#include "host/sdl/sdl_render_device.hpp"

#include <SDL.h>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace host {
namespace {

TEST(WindowRenderer, ACpuRasteriserGivesTheSoftwareRendererUnlessThePlayerForcesAnother) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "not under AddressSanitizer: the display's OpenGL driver leaks on its own";
#endif
    test::VirtualDisplaySession display;
    if (!display.Started())
        GTEST_SKIP() << "no virtual display: " << display.Reason();
    test::ScopedEnvironment noChoice("VANTOREL_RENDERER", nullptr);
    test::ScopedEnvironment noSdlChoice("SDL_RENDER_DRIVER", nullptr);

    // What OpenGL is here decides what the game's own choice must be.
    std::string openGl;
    {
        WindowOptions options{"renderer", {160, 90}, false, false};
        RendererChoice::Parse("accelerated", "test", options.renderer);
        WindowFailure failure;
        PlatformInfo info;
        if (!CreateWindowPlatform(options, failure, &info))
            GTEST_SKIP() << "no window on the virtual display: " << failure.message;
        openGl = info.openGl;
    }
    if (!IsCpuRasteriser(openGl))
        GTEST_SKIP() << "this display's OpenGL is not a rasteriser on the CPU: " << openGl;

    struct Case {
        const char* flag;        // null: none given
        const char* environment; // VANTOREL_RENDERER
        const char* sdlDriver;   // SDL_RENDER_DRIVER
        const char* renderer;    // expected SDL renderer, or null when the window must fail
        const char* whySays;     // in the reason (or the failure)
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "software", "a rasteriser on the CPU"},
        {"auto", nullptr, nullptr, "software", "llvmpipe"},
        {"accelerated", nullptr, nullptr, "opengl", "as asked (--renderer)"},
        {"opengl", nullptr, nullptr, "opengl", "as asked (--renderer)"},
        {nullptr, "accelerated", nullptr, "opengl", "as asked (VANTOREL_RENDERER)"},
        {"software", "accelerated", nullptr, "software", "as asked (--renderer)"},
        {nullptr, nullptr, "opengl", "opengl", "SDL_RENDER_DRIVER=opengl"},
        {nullptr, nullptr, "software", "software", "SDL_RENDER_DRIVER=software"},
        {"nosuchdriver", nullptr, nullptr, nullptr, "no renderer nosuchdriver (--renderer) here; SDL has"},
        {nullptr, "not a name", nullptr, nullptr, "VANTOREL_RENDERER=not a name is not a renderer"},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.flag ? c.flag : "-") + " / " +
                                  (c.environment ? c.environment : "-") + " / " +
                                  (c.sdlDriver ? c.sdlDriver : "-");
        test::ScopedEnvironment environment("VANTOREL_RENDERER", c.environment);
        test::ScopedEnvironment sdlDriver("SDL_RENDER_DRIVER", c.sdlDriver);
        WindowOptions options{"renderer", {160, 90}, false, false};
        ASSERT_TRUE(c.flag == nullptr || RendererChoice::Parse(c.flag, "--renderer", options.renderer))
            << label;
        WindowFailure failure;
        PlatformInfo info;
        std::unique_ptr<Platform> window = CreateWindowPlatform(options, failure, &info);
        if (c.renderer == nullptr) {
            EXPECT_EQ(window, nullptr) << label;
            EXPECT_FALSE(failure.noDisplay) << label;
            EXPECT_NE(failure.message.find(c.whySays), std::string::npos) << label << ": " << failure.message;
            continue;
        }
        ASSERT_NE(window, nullptr) << label << ": " << failure.message;
        EXPECT_EQ(info.renderer, c.renderer) << label << ": " << info.Summary();
        EXPECT_NE(info.Summary().find(c.whySays), std::string::npos) << label << ": " << info.Summary();
        auto* device = dynamic_cast<SdlRenderDevice*>(&window->Device());
        ASSERT_NE(device, nullptr);
        // The kept tiles and pictures need the software renderer's whole pixels; its window is paced by
        // the game, as SDL's software present does not wait for the display.
        const bool software = info.renderer == "software";
        EXPECT_EQ(device->DrawsWholePixels(), software) << label;
        EXPECT_TRUE(device->SupportsLayer()) << label;
        EXPECT_TRUE(!software || !info.vsync) << label;
        EXPECT_EQ(device->OutputSize(), (SizeInt{160, 90})) << label;
    }
}

TEST(WindowRenderer, TheSoftwareWindowFollowsAResizeToItsLastPixel) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "not under AddressSanitizer: the display's OpenGL driver leaks on its own";
#endif
    test::VirtualDisplaySession display;
    if (!display.Started())
        GTEST_SKIP() << "no virtual display: " << display.Reason();
    // The game's choice turns OpenGL down after trying it on the window: the window that had OpenGL
    // must still show the software renderer's surface at every size.
    for (const char* renderer : {"auto", "software"}) {
        WindowOptions options{"resized", {320, 180}, false, false};
        RendererChoice::Parse(renderer, "test", options.renderer);
        WindowFailure failure;
        PlatformInfo info;
        std::unique_ptr<Platform> window = CreateWindowPlatform(options, failure, &info);
        if (!window)
            GTEST_SKIP() << "no window on the virtual display: " << failure.message;
        if (info.renderer != "software")
            GTEST_SKIP() << "this display's OpenGL is not a rasteriser on the CPU: " << info.Summary();
        SDL_Window* sdlWindow = nullptr;
        for (Uint32 id = 1; id < 64 && sdlWindow == nullptr; ++id)
            if (SDL_Window* w = SDL_GetWindowFromID(id);
                w != nullptr && SDL_GetWindowTitle(w) == std::string("resized"))
                sdlWindow = w;
        ASSERT_NE(sdlWindow, nullptr);
        SDL_SetWindowSize(sdlWindow, 480, 270);
        std::vector<InputEvent> events;
        for (int i = 0; i < 100 && window->DrawableSize() != SizeInt{480, 270}; ++i) {
            window->PollEvents(events);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(window->DrawableSize(), (SizeInt{480, 270})) << renderer << ": " << info.Summary();
        window->Device().Clear({1.0f, 0.0f, 0.0f, 1.0f});
        Image picture;
        ASSERT_TRUE(window->Device().ReadPixels(picture)) << renderer;
        window->Device().Present();
        ASSERT_EQ(picture.width, 480) << renderer;
        ASSERT_EQ(picture.height, 270) << renderer;
        const std::size_t last = picture.rgba.size() - 4;
        EXPECT_EQ(picture.rgba[last], 255) << renderer;
        EXPECT_EQ(picture.rgba[last + 1], 0) << renderer;
    }
}

} // namespace
} // namespace host
